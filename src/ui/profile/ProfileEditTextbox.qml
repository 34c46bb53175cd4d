import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillbrook

// One labelled input box: plain text, phone number with its country button, digits only, two
// lines, a date with its picker, or a read-only country box with its picker. It knows nothing
// of the screen using it: the screen gives the flags, the text and reads `edited`.
Item {
    id: box
    property string icon
    property string label
    property string hint
    property bool disabled: false
    property bool isPhone: false
    property bool isNumeric: false
    property bool isMultiline: false
    property bool isDate: false
    property bool isCountry: false
    // The box's text (for a phone box: the digits typed, without the dial code).
    property string text
    // Phone box: the selected country.
    property string phoneRegion: "PK"
    // The flag of the country last picked in a country box; replaces the icon while set.
    property string flagEmoji
    signal edited(string value)

    readonly property Item input: isPhone ? phoneField : (isMultiline && !isNumeric ? multiField : singleField)
    implicitHeight: 72
    implicitWidth: 320

    function setText(value) { box.text = value }
    function syncFields() {
        for (const field of [phoneField, singleField, multiField])
            if (field.text !== box.text)
                field.text = box.text
    }
    onTextChanged: syncFields()
    Component.onCompleted: syncFields()
    function openCountryPicker() { countryPicker.open() }
    function openDatePicker() {
        console.debug("DatePicker")
        datePicker.selected = new Date()
        datePicker.open()
    }
    function phoneNumber() { return ProfileFields.phoneNumberOf(box.phoneRegion, phoneField.text) }

    ColumnLayout {
        anchors.fill: parent
        spacing: 2
        PlainLabel {
            text: box.label
            font.pixelSize: 12
            color: Theme.onBackground
            opacity: box.disabled ? 0.6 : 0.85
            Accessible.ignored: true
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 8
            color: Theme.surface
            border.width: box.input.activeFocus ? 2 : 1
            border.color: box.input.activeFocus ? Theme.primary : Theme.controlOutline
            opacity: box.disabled ? 0.6 : 1

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 8
                spacing: 4

                // The prefix: the country button of a phone box, else the flag or the icon.
                ToolButton {
                    id: countryButton
                    text: "\u25BE " + ProfileFields.flagOf(box.phoneRegion) + " +" + ProfileFields.dialCodeOf(box.phoneRegion)
                    objectName: "phoneCountryButton"
                    visible: box.isPhone
                    font.pixelSize: 14
                    onClicked: countryPicker.open()
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr("Country code %1").arg(text.split(" ").pop())
                    Accessible.onPressAction: clicked()
                }
                Label {
                    visible: !box.isPhone
                    Layout.preferredWidth: 28
                    horizontalAlignment: Text.AlignHCenter
                    text: box.flagEmoji !== "" ? box.flagEmoji : box.icon
                    font.pixelSize: 18
                    color: Theme.accent
                    Accessible.ignored: true
                }

                TextField {
                    id: phoneField
                    objectName: "phoneField"
                    visible: box.isPhone
                    Layout.fillWidth: true
                    inputMethodHints: Qt.ImhDigitsOnly
                    validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
                    background: Item {}
                    onTextEdited: { box.text = text; box.edited(box.phoneNumber()) }
                    Accessible.role: Accessible.EditableText
                    Accessible.name: box.label
                    Accessible.description: box.hint
                }
                TextField {
                    id: singleField
                    objectName: "textField"
                    visible: !box.isPhone && !(box.isMultiline && !box.isNumeric)
                    Layout.fillWidth: true
                    enabled: !box.disabled
                    // A disabled field reads as read-only to screen readers too.
                    readOnly: box.disabled || (box.isCountry && !box.isDate)
                    inputMethodHints: box.isNumeric ? Qt.ImhDigitsOnly : 0
                    validator: box.isNumeric ? digitsOnly : null
                    background: Item {}
                    onTextEdited: {
                        box.text = text
                        if (!box.isCountry)
                            box.edited(text)
                    }
                    Keys.onSpacePressed: function(event) { event.accepted = box.openPicker() }
                    Keys.onReturnPressed: function(event) { event.accepted = box.openPicker() }
                    TapHandler {
                        enabled: box.isDate || box.isCountry
                        onTapped: box.openPicker()
                    }
                    Accessible.role: Accessible.EditableText
                    Accessible.name: box.label
                    Accessible.description: box.hint
                    Accessible.onPressAction: box.openPicker()
                }
                ScrollView {
                    visible: box.isMultiline && !box.isNumeric && !box.isPhone
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    // The text wraps at the box's width (and so does not decide it).
                    contentWidth: availableWidth
                    TextArea {
                        id: multiField
                        objectName: "multiLineField"
                        enabled: !box.disabled
                        readOnly: box.disabled || box.isCountry
                        wrapMode: TextEdit.Wrap
                        background: Item {}
                        // At most two lines.
                        onTextChanged: if (lineCount > 2) remove(cursorPosition - 1, cursorPosition)
                        Keys.onPressed: function(event) {
                            if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && lineCount >= 2)
                                event.accepted = true
                        }
                        // Tab moves on to the next control instead of typing a tab.
                        Keys.onTabPressed: multiField.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                        Keys.onBacktabPressed: multiField.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                        Accessible.role: Accessible.EditableText
                        Accessible.name: box.label
                        Accessible.description: box.hint
                    }
                }
            }
        }
    }
    // The hint over the field in use, drawn here as plain text: the style's own hint would read
    // markup in a caption from the backend.
    PlainLabel {
        objectName: "hint"
        readonly property bool area: box.input === multiField
        parent: box.input
        x: area ? multiField.leftPadding : singleField.leftPadding
        y: area ? multiField.topPadding : singleField.topPadding
        width: parent.width - x - (area ? multiField.rightPadding : singleField.rightPadding)
        height: parent.height - y - (area ? multiField.bottomPadding : singleField.bottomPadding)
        visible: box.text === ""
        verticalAlignment: area ? Text.AlignTop : Text.AlignVCenter
        elide: Text.ElideRight
        text: box.hint
        font: singleField.font
        color: singleField.placeholderTextColor
        Accessible.ignored: true
    }
    Connections {
        target: multiField
        function onTextChanged() {
            if (multiField.activeFocus && box.text !== multiField.text) {
                box.text = multiField.text
                if (!box.isCountry)
                    box.edited(multiField.text)
            }
        }
    }

    // Opens the box's picker, if it has one; false when it has none.
    function openPicker() {
        if (box.disabled)
            return false
        if (box.isDate) { openDatePicker(); return true }
        if (box.isCountry) { countryPicker.open(); return true }
        return false
    }

    RegularExpressionValidator { id: digitsOnly; regularExpression: /[0-9]*/ }

    CountryPicker {
        id: countryPicker
        showDialCodes: box.isPhone
        onPicked: function(code, name, flag, dialCode) {
            if (box.isPhone) {
                box.phoneRegion = code
                box.edited(box.phoneNumber())
                return
            }
            box.setText(name)
            box.flagEmoji = flag
            box.edited(code)
        }
    }
    DatePickerPopup {
        id: datePicker
        onPicked: function(year, month, day) {
            var text = ProfileFields.dateText(year, month, day)
            box.setText(text)
            box.edited(text)
        }
    }
}
