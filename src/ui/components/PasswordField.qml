import QtQuick
import QtQuick.Controls
import Quillbrook

// A password field: hidden text, the lock mark, and a context menu with paste and select-all only.
IconTextField {
    id: field
    iconKind: FieldIconKind.Lock
    echoMode: TextInput.Password
    passwordCharacter: "\u2022"
    inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
    Accessible.passwordEdit: true
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: menu.popup()
    }
    Menu {
        id: menu
        MenuItem { text: qsTr("Paste"); onTriggered: field.paste() }
        MenuItem { text: qsTr("Select All"); onTriggered: field.selectAll() }
    }
}
