import QtQuick
import QtQuick.Controls
import Quillbrook

// Asks before a sign-out that removes the student's saved files; `text` says what goes.
Dialog {
    id: dialog
    property string text
    objectName: "signOutConfirmation"
    parent: Overlay.overlay
    anchors.centerIn: Overlay.overlay
    width: Math.min((parent ? parent.width : 400) - 48, 420)
    modal: true
    focus: true
    title: qsTr("Sign out?")

    Label {
        objectName: "signOutConfirmationText"
        width: dialog.availableWidth
        wrapMode: Text.Wrap
        text: dialog.text
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    footer: DialogButtonBox {
        Button {
            objectName: "signOutCancel"
            text: qsTr("Cancel")
            flat: true
            onClicked: dialog.reject()
            Accessible.name: text
            Accessible.onPressAction: dialog.reject()
        }
        Button {
            objectName: "signOutConfirm"
            text: qsTr("Logout")
            flat: true
            onClicked: dialog.accept()
            Accessible.name: text
            Accessible.onPressAction: dialog.accept()
        }
    }
}
