#pragma once
#include "utils/dates.h"
#include "utils/json.h"
#include <QString>
#include <optional>

// One item of a course; the course detail screen shows one tab per item.
struct ProductVariantItems
{
    std::optional<QString> id; // decimal id of the folder content holding the tab's chapters
    std::optional<QString> type;
    std::optional<QString> title;
    std::optional<QString> status;
    std::optional<DateTime> availableFrom;
    std::optional<DateTime> availableTo;
    std::optional<bool> isContentAvailableForDemo;
    Json properties; // any JSON value; null when absent

    static ProductVariantItems fromJson(const Json &json);
    Json toJson() const;
};
