import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quillbrook

// "App is not up to date": modal, and neither a tap outside nor Escape closes it, so the app goes
// no further until it is updated. "Update" opens the store and leaves the dialog up.
Dialog {
    id: dialog
    property SplashController controller
    objectName: "updatePrompt"
    anchors.centerIn: Overlay.overlay
    width: Math.min((parent ? parent.width : 420) - 48, 420)
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    visible: true
    title: qsTr("App is not up to date")

    Column {
        width: dialog.availableWidth
        spacing: 16
        Label {
            objectName: "updatePromptText"
            width: parent.width
            wrapMode: Text.Wrap
            text: dialog.controller ? dialog.controller.updatePromptText : ""
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Button {
            objectName: "updateButton"
            visible: dialog.controller !== null && dialog.controller.canUpdate
            focus: true
            text: qsTr("Update")
            highlighted: true
            Material.accent: Theme.secondaryFill
            onClicked: dialog.controller.openUpdate()
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.onPressAction: clicked()
        }
    }
}
