// Dates::parse on any text. A text it accepts must be written by Dates::toText as a text that
// parse() reads back to the same instant (the form the client sends back to the backend).
#include "utils/dates.h"
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<DateTime> date = Dates::parse(text);
    if (!date)
        return 0;
    const QString written = Dates::toText(*date);
    const std::optional<DateTime> again = Dates::parse(written);
    if (!again || *again != *date || again->isUtc() != date->isUtc() || Dates::toText(*again) != written)
        __builtin_trap();
    return 0;
}
