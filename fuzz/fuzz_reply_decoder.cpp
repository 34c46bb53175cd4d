// APIHelper::decodeReply on hostile replies. Input: the first line is the content type, the
// rest is the body. A Json::exception from the decoder is the expected refusal; a crash, a
// sanitizer report or any other exception is a finding. What was accepted is printed, copied,
// compared and masked, as the client's debug output does.
#include "net/api.h"
#include "utils/log_redaction.h"
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype newline = input.indexOf('\n');
    ApiReply reply;
    reply.status = 200;
    reply.headers.insert("content-type", newline < 0 ? input : input.left(newline));
    if (newline >= 0)
        reply.body = input.mid(newline + 1);

    Json value;
    try {
        value = APIHelper::decodeReply(reply);
    } catch (const Json::exception &) {
        return 0;
    }
    const std::string text = value.dump();
    const Json copy = value;
    if (copy != value || parseJson(text) != value)
        __builtin_trap(); // an accepted reply must print as text that reads back the same
    (void)LogRedaction::reply(copy).dump();
    return 0;
}
