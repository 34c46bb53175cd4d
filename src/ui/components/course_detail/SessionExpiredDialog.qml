import QtQuick
import QtQuick.Controls

// "Session Expired" over whatever screen comes next; closing it destroys it.
Dialog {
    objectName: "sessionExpiredDialog"
    title: "Session Expired"
    modal: true
    anchors.centerIn: parent
    standardButtons: Dialog.NoButton
    Label { text: "Please login again" }
    footer: DialogButtonBox {
        Button {
            text: "Ok"
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            Accessible.name: text
            Accessible.onPressAction: clicked()
        }
    }
    onClosed: destroy()
}
