#pragma once
#include "models/system_parameters_model.h"
#include "utils/json.h"
#include <QHash>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantList>

// The fields of a backend-defined form, the student's answers and the messages of the last
// check. The generator view draws one control per field and writes every answer here.
//
// Answers exist only for the fields the student touched, keyed by field key (a field without a
// key answers under ""), in the order first answered. Checkbox and radio items are rewritten in
// place when toggled, so the controls redraw from them (`revision` moves on every change).
class RegistrationExtraFieldGeneratorController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen that owns the form.")
    Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")
    Q_PROPERTY(int fieldCount READ fieldCount CONSTANT)
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
public:
    // The control a field is drawn with, from its type in any case; None for a type that has no
    // control (the view leaves an empty space).
    enum class FieldKind { None, Text, TextArea, Number, Date, Tel, Checkbox, Radio };
    Q_ENUM(FieldKind)

    explicit RegistrationExtraFieldGeneratorController(QList<RegistrationExtraField> fields = {},
                                                       QObject *parent = nullptr);

    const QList<RegistrationExtraField> &fields() const { return m_fields; }
    const QStringList &errors() const { return m_errors; }
    // The answers, an object in the order first answered.
    const Json &values() const { return m_values; }
    // The answers as the debug output shows them: each key with its value masked.
    QString valuesForLog() const;
    int fieldCount() const { return int(m_fields.size()); }
    int revision() const { return m_revision; }

    // Sets the answer for `key`: appended when the key is new, replaced in place otherwise.
    void addOrUpdateValue(const QString &key, const Json &value);
    // True when every required field has an answer that is neither null nor "". Fills errors()
    // with the error text (or "") of each required field left empty, in field order.
    bool validate();

    // For the view.
    Q_INVOKABLE FieldKind kind(int field) const;
    Q_INVOKABLE QString displayName(int field) const;
    // The checkbox or radio items: {"text", "checked"} each, in order.
    Q_INVOKABLE QVariantList items(int field) const;
    // What a text-like control holds; kept here so that it survives redraws.
    Q_INVOKABLE QString textOf(int field) const;
    Q_INVOKABLE void setText(int field, const QString &value);
    Q_INVOKABLE void toggleCheckbox(int field, int item, bool checked);
    Q_INVOKABLE void pressRadio(int field, int item);
    // The width of each radio button: (available width - 5) / count.
    Q_INVOKABLE static double radioButtonWidth(double available, int count);

signals:
    void revisionChanged();

private:
    QString keyOf(int field) const;
    Json *itemList(int field, const char *listKey);
    const Json *itemList(int field, const char *listKey) const;
    void redraw();

    QList<RegistrationExtraField> m_fields;
    QStringList m_errors;
    Json m_values = Json::object();
    QHash<QString, QString> m_texts;
    int m_revision = 0;
};
