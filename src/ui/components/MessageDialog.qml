import QtQuick
import QtQuick.Controls
import Quillbrook

// A title, a scrollable text and at most one button. Without a button it closes on a tap
// outside it; it removes itself once closed. It takes the keyboard focus when it opens (on its
// button, where it has one), so Enter or Space answers it.
Dialog {
    id: dialog
    property string text
    property string buttonText
    objectName: "messageDialog"
    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    width: Math.min((parent ? parent.width : 400) - 48, 420)
    closePolicy: buttonText === "" ? Popup.CloseOnPressOutside | Popup.CloseOnEscape : Popup.CloseOnEscape

    // The style's title, as plain text (the title may carry a backend message too).
    header: PlainLabel {
        text: dialog.title
        visible: dialog.title !== ""
        elide: Label.ElideRight
        padding: 24
        bottomPadding: 0
        font.bold: true
        font.pixelSize: 16
    }

    ScrollView {
        anchors.fill: parent
        implicitHeight: Math.min(body.implicitHeight, 240)
        clip: true
        PlainLabel {
            id: body
            objectName: "messageDialogText"
            width: dialog.availableWidth
            wrapMode: Text.Wrap
            text: dialog.text
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    footer: DialogButtonBox {
        visible: dialog.buttonText !== ""
        Button {
            id: button
            objectName: "messageDialogButton"
            text: dialog.buttonText
            flat: true
            onClicked: dialog.accept()
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.onPressAction: dialog.accept()
        }
    }

    // The button sits in the button box's own focus scope: take it there, so that a screen
    // reader starts on it.
    onOpened: if (dialog.buttonText !== "") button.forceActiveFocus()
    onClosed: dialog.destroy()
}
