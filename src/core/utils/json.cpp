/*
 * Text nested 256 levels reaches the parser; at 257 it throws before any parsing starts.
 */
#include "utils/json.h"

Json parseJson(std::string_view text)
{
    if (jsonNestingDepth(text) > kMaxJsonDepth)
        throw Json::parse_error::create(101, 0, "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels",
                                        nullptr);
    return Json::parse(text);
}
