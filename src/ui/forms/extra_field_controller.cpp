/*
 * Keeps the state of a form whose fields are known only at run time. Input from the controls ends
 * in addOrUpdateValue(), which fills the one JSON object that validate() checks and the owning
 * screen sends. Ticks are stored inside the items of each field's own properties: toggleCheckbox()
 * and pressRadio() rewrite them, raise the revision so the view reads items() again, and then
 * derive the answer from them.
 */
#include "forms/extra_field_controller.h"
#include "utils/Logger.h"
#include "utils/log_redaction.h"
#include <utility>

namespace {
const char kCheckboxItems[] = "CheckboxItems";
const char kRadioItems[] = "RadioButtonItems";

// Gives the text "null" both for an item that is not an object and for a missing member, so
// callers need no separate error path.
QString memberText(const Json &item, const char *key)
{
    if (!item.is_object())
        return QStringLiteral("null");
    auto it = item.find(key);
    return it == item.end() ? QStringLiteral("null") : jsonTextForm(*it);
}

bool isTicked(const Json &item)
{
    return memberText(item, "checked").toLower() == u"true";
}
} // namespace

RegistrationExtraFieldGeneratorController::RegistrationExtraFieldGeneratorController(
    QList<RegistrationExtraField> fields, QObject *parent)
    : QObject(parent), m_fields(std::move(fields))
{}

void RegistrationExtraFieldGeneratorController::addOrUpdateValue(const QString &key, const Json &value)
{
    m_values[toStd(key)] = value;
    QStringList keys;
    for (auto it = m_values.begin(); it != m_values.end(); ++it)
        keys << toQ(it.key());
    // Only the keys are logged here, not what the student entered.
    qCDebug(lcLms).noquote() << "__response.keys" << keys;
}

QString RegistrationExtraFieldGeneratorController::valuesForLog() const
{
    Json masked = Json::object();
    for (auto it = m_values.begin(); it != m_values.end(); ++it)
        masked[it.key()] = LogRedaction::kMask;
    return toQ(masked.dump());
}

// Checks presence only, not format: "abc" in a required number field passes, and so does a text of
// spaces.
bool RegistrationExtraFieldGeneratorController::validate()
{
    m_errors.clear();
    for (const RegistrationExtraField &field : m_fields) {
        if (!field.required())
            continue;
        auto answer = m_values.find(toStd(field.key.value_or(QString())));
        // Null is what toggleCheckbox() stores when the last tick is removed, so a cleared
        // checkbox group counts as unanswered.
        const bool empty = answer == m_values.end() || answer->is_null()
            || (answer->is_string() && answer->get<std::string>().empty());
        if (empty)
            m_errors << field.error.value_or(QString());
    }
    qCDebug(lcLms).noquote() << valuesForLog();
    return m_errors.isEmpty();
}

QString RegistrationExtraFieldGeneratorController::keyOf(int field) const
{
    // Does no range check of its own; callers test the index first or hold a list from itemList(),
    // which implies a valid one.
    return m_fields.at(field).key.value_or(QString());
}

RegistrationExtraFieldGeneratorController::FieldKind RegistrationExtraFieldGeneratorController::kind(int field) const
{
    if (field < 0 || field >= m_fields.size())
        return FieldKind::None;
    static const QHash<QString, FieldKind> kinds{
        {"text", FieldKind::Text},   {"textarea", FieldKind::TextArea}, {"number", FieldKind::Number},
        {"date", FieldKind::Date},   {"tel", FieldKind::Tel},           {"checkbox", FieldKind::Checkbox},
        {"radio", FieldKind::Radio},
    };
    // A field without a type is looked up as "" and gets None.
    return kinds.value(m_fields.at(field).type.value_or(QString()).toLower(), FieldKind::None);
}

QString RegistrationExtraFieldGeneratorController::displayName(int field) const
{
    if (field < 0 || field >= m_fields.size())
        return {};
    return m_fields.at(field).displayName.value_or(QString());
}

// Null stands for a bad index, a missing list and a member that is not an array alike. Otherwise
// the pointer leads into m_fields and is valid only while that list is unchanged.
const Json *RegistrationExtraFieldGeneratorController::itemList(int field, const char *listKey) const
{
    if (field < 0 || field >= m_fields.size())
        return nullptr;
    const Json &properties = m_fields.at(field).properties;
    auto it = properties.find(listKey);
    return it != properties.end() && it->is_array() ? &*it : nullptr;
}

Json *RegistrationExtraFieldGeneratorController::itemList(int field, const char *listKey)
{
    // as_const picks the const overload; without it this function would call itself forever.
    return const_cast<Json *>(std::as_const(*this).itemList(field, listKey));
}

QVariantList RegistrationExtraFieldGeneratorController::items(int field) const
{
    const bool radio = kind(field) == FieldKind::Radio;
    const Json *list = itemList(field, radio ? kRadioItems : kCheckboxItems);
    QVariantList out;
    if (!list)
        return out;
    for (const Json &item : *list) {
        // The two item kinds spell the label key differently, and JSON keys are case-sensitive. A
        // missing label is shown blank instead of as "null".
        QString text = memberText(item, radio ? "DisplayName" : "displayName");
        if (text == u"null")
            text.clear();
        out << QVariantMap{{"text", text}, {"checked", isTicked(item)}};
    }
    return out;
}

QString RegistrationExtraFieldGeneratorController::textOf(int field) const
{
    if (field < 0 || field >= m_fields.size())
        return {};
    return m_texts.value(keyOf(field));
}

void RegistrationExtraFieldGeneratorController::setText(int field, const QString &value)
{
    if (field < 0 || field >= m_fields.size())
        return;
    // The text is stored twice, for the control and as the answer. Clearing the control stores ""
    // instead of removing the answer, and validate() treats that as empty.
    m_texts.insert(keyOf(field), value);
    addOrUpdateValue(keyOf(field), Json(toStd(value)));
}

void RegistrationExtraFieldGeneratorController::redraw()
{
    // items() is a plain method without a change signal, so a binding has to read the revision as
    // well to be evaluated again.
    ++m_revision;
    emit revisionChanged();
}

void RegistrationExtraFieldGeneratorController::toggleCheckbox(int field, int item, bool checked)
{
    Json *list = itemList(field, kCheckboxItems);
    if (!list || item < 0 || item >= int(list->size()) || !(*list)[item].is_object())
        return;
    Json &entry = (*list)[item];
    qCDebug(lcLms).noquote() << checked << toQ(entry.dump());
    // Written as text, not as a boolean, because the answer loop below accepts only the string
    // "true".
    entry["checked"] = checked ? "true" : "false";
    redraw();

    bool anyTicked = false;
    for (const Json &each : *list)
        anyTicked = anyTicked || isTicked(each);
    if (!anyTicked) {
        addOrUpdateValue(keyOf(field), Json(nullptr));
        return;
    }
    // With items a, b and c and only b ticked, the answer is {"a": null, "b": true, "c": null}.
    Json answer = Json::object();
    for (const Json &each : *list) {
        if (!each.is_object())
            continue;
        // Stricter than isTicked(), which ignores letter case: an item delivered as "True" is
        // shown ticked but answered with null.
        const bool exactlyTrue =
            each.contains("checked") && each["checked"].is_string() && each["checked"].get<std::string>() == "true";
        answer[toStd(memberText(each, "value"))] = exactlyTrue ? Json(true) : Json(nullptr);
    }
    addOrUpdateValue(keyOf(field), answer);
}

void RegistrationExtraFieldGeneratorController::pressRadio(int field, int item)
{
    Json *list = itemList(field, kRadioItems);
    if (!list || item < 0 || item >= int(list->size()))
        return;
    // All items are cleared before the chosen one is set, so at most one is ticked whatever the
    // form came with.
    for (Json &each : *list)
        if (each.is_object())
            each["checked"] = "false";
    Json &chosen = (*list)[item];
    if (chosen.is_object())
        chosen["checked"] = "true";
    redraw();
    // The value keeps its JSON type, so a number stays a number. An item without a value answers
    // null, which a required field does not accept.
    const Json value = chosen.is_object() && chosen.contains("value") ? chosen["value"] : Json(nullptr);
    addOrUpdateValue(keyOf(field), value);
}

double RegistrationExtraFieldGeneratorController::radioButtonWidth(double available, int count)
{
    // 305 available for 3 buttons gives 100 each; a count of zero gives 0 instead of a division by
    // zero.
    return count > 0 ? (available - 5) / count : 0;
}
