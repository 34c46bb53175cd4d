pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quillbrook

// One control per field of a backend-defined form, one under the other; every answer goes
// into the controller. Text-like fields use the profile's input box; checkbox and radio
// groups redraw from their items whenever the controller's revision moves. A field type
// without a control leaves an empty space.
Column {
    id: generator
    property RegistrationExtraFieldGeneratorController controller: null
    spacing: 12

    Repeater {
        model: generator.controller ? generator.controller.fieldCount : 0
        delegate: Item {
            id: entry
            required property int index
            readonly property int kind: generator.controller.kind(entry.index)
            readonly property string caption: generator.controller.displayName(entry.index)
            readonly property bool textLike: {
                switch (entry.kind) {
                case RegistrationExtraFieldGeneratorController.FieldKind.Text:
                case RegistrationExtraFieldGeneratorController.FieldKind.TextArea:
                case RegistrationExtraFieldGeneratorController.FieldKind.Number:
                case RegistrationExtraFieldGeneratorController.FieldKind.Date:
                case RegistrationExtraFieldGeneratorController.FieldKind.Tel:
                    return true
                default:
                    return false
                }
            }
            readonly property bool checkbox: entry.kind === RegistrationExtraFieldGeneratorController.FieldKind.Checkbox
            readonly property bool radio: entry.kind === RegistrationExtraFieldGeneratorController.FieldKind.Radio
            readonly property var items: entry.itemsAt(generator.controller.revision)
            function itemsAt(revision: int): var {
                return revision >= 0 && (entry.checkbox || entry.radio) ? generator.controller.items(entry.index) : []
            }
            objectName: "field_" + entry.index
            width: generator.width
            height: entry.textLike ? box.height
                                   : entry.checkbox ? checkGroup.implicitHeight
                                   : entry.radio ? radioGroup.implicitHeight : 8

            ProfileEditTextbox {
                id: box
                objectName: "fieldBox"
                visible: entry.textLike
                width: parent.width
                height: entry.kind === RegistrationExtraFieldGeneratorController.FieldKind.TextArea ? 96 : 72
                icon: {
                    switch (entry.kind) {
                    case RegistrationExtraFieldGeneratorController.FieldKind.Number: return "#"
                    case RegistrationExtraFieldGeneratorController.FieldKind.Date: return "\uD83D\uDCC5"
                    case RegistrationExtraFieldGeneratorController.FieldKind.Tel: return "\u260E"
                    default: return "\u270E"
                    }
                }
                label: entry.caption
                hint: qsTr("Enter %1").arg(entry.caption)
                isNumeric: entry.kind === RegistrationExtraFieldGeneratorController.FieldKind.Number
                isMultiline: entry.kind === RegistrationExtraFieldGeneratorController.FieldKind.TextArea
                isDate: entry.kind === RegistrationExtraFieldGeneratorController.FieldKind.Date
                isPhone: entry.kind === RegistrationExtraFieldGeneratorController.FieldKind.Tel
                onEdited: function(value) { generator.controller.setText(entry.index, value) }
                Component.onCompleted: if (entry.textLike && !box.isPhone) box.setText(generator.controller.textOf(entry.index))
            }

            Column {
                id: checkGroup
                objectName: "checkboxGroup"
                visible: entry.checkbox
                width: parent.width
                spacing: 4
                PlainLabel {
                    text: entry.caption
                    font.pixelSize: 14
                    font.bold: true
                    color: Theme.onBackground
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Rectangle {
                    objectName: "checkboxOutline"
                    width: parent.width
                    height: checkRows.implicitHeight + 8
                    radius: 8
                    color: "transparent"
                    border.width: entry.items.length >= 2 ? 1 : 0
                    border.color: Theme.outlineVariant
                    Column {
                        id: checkRows
                        x: 4; y: 4
                        width: parent.width - 8
                        Repeater {
                            model: entry.checkbox ? entry.items : []
                            delegate: CheckBox {
                                id: checkRow
                                required property var modelData
                                required property int index
                                objectName: "checkbox_" + checkRow.index
                                width: checkRows.width
                                text: checkRow.modelData.text
                                checked: checkRow.modelData.checked
                                // The style's label, as plain text: the option is the backend's.
                                contentItem: Text {
                                    textFormat: Text.PlainText
                                    leftPadding: checkRow.mirrored ? 0 : checkRow.indicator.width + checkRow.spacing
                                    rightPadding: checkRow.mirrored ? checkRow.indicator.width + checkRow.spacing : 0
                                    text: checkRow.text
                                    font: checkRow.font
                                    color: checkRow.enabled ? Theme.onBackground : checkRow.Material.hintTextColor
                                    elide: Text.ElideRight
                                    verticalAlignment: Text.AlignVCenter
                                }
                                onToggled: generator.controller.toggleCheckbox(entry.index, checkRow.index, checkRow.checked)
                                Accessible.role: Accessible.CheckBox
                                Accessible.name: checkRow.text
                            }
                        }
                    }
                }
            }

            Column {
                id: radioGroup
                objectName: "radioGroup"
                visible: entry.radio
                width: parent.width
                spacing: 4
                PlainLabel {
                    text: entry.caption
                    font.pixelSize: 14
                    font.bold: true
                    color: Theme.onBackground
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Rectangle {
                    id: radioBox
                    objectName: "radioOutline"
                    width: parent.width
                    height: 56
                    radius: 8
                    color: "transparent"
                    border.width: 1
                    border.color: Theme.outlineVariant
                    Row {
                        x: 2
                        anchors.verticalCenter: parent.verticalCenter
                        Repeater {
                            model: entry.radio ? entry.items : []
                            delegate: Button {
                                id: radioButton
                                required property var modelData
                                required property int index
                                objectName: "radio_" + radioButton.index
                                width: generator.controller.radioButtonWidth(radioBox.width, entry.items.length)
                                text: radioButton.modelData.text
                                flat: !radioButton.modelData.checked
                                highlighted: radioButton.modelData.checked
                                Material.accent: Theme.primaryFill
                                // The style's text, as plain text: the option is the backend's.
                                contentItem: Text {
                                    textFormat: Text.PlainText
                                    text: radioButton.text
                                    font: radioButton.font
                                    horizontalAlignment: Text.AlignHCenter
                                    verticalAlignment: Text.AlignVCenter
                                    elide: Text.ElideRight
                                    color: !radioButton.enabled ? radioButton.Material.hintTextColor
                                         : radioButton.flat && radioButton.highlighted ? radioButton.Material.accentColor
                                         : radioButton.highlighted ? radioButton.Material.primaryHighlightedTextColor
                                         : radioButton.Material.foreground
                                }
                                onClicked: generator.controller.pressRadio(entry.index, radioButton.index)
                                Accessible.role: Accessible.RadioButton
                                Accessible.name: radioButton.text
                                Accessible.checkable: true
                                Accessible.checked: radioButton.modelData.checked
                                Accessible.onPressAction: radioButton.clicked()
                            }
                        }
                    }
                }
            }
        }
    }
}
