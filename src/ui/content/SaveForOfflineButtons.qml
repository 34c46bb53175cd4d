import QtQuick
import QtQuick.Controls
import Quillbrook

// "Save for offline" of one material: the button while it is not saved, its progress while it
// downloads (with "Remove" to stop it), and the saved mark with "Remove" once it is saved.
Row {
    id: buttons
    property alias contentId: action.contentId
    property bool allowDownload: false
    property color textColor: Theme.onBackground
    readonly property alias action: action
    signal saveRequested()
    spacing: 4
    visible: allowDownload || action.saved || action.downloading

    SavedMaterialAction { id: action }

    // The controls are made once they show: a chapter may hold thousands of materials, most of
    // them without any. Inside, `buttons.action`: a button's own `action` would hide the id. The
    // component reaches the ids outside it, which a Loader's component cannot be bound to in Qt
    // 6.4 (`pragma ComponentBehavior: Bound`), and qmllint 6.4 cannot follow them there.
    // qmllint disable unqualified
    Loader {
        active: buttons.visible
        sourceComponent: Row {
            spacing: buttons.spacing
            ToolButton {
                objectName: "saveForOfflineButton"
                visible: buttons.allowDownload && !buttons.action.saved && !buttons.action.downloading
                text: qsTr("Save for offline")
                font.pixelSize: 12
                palette.buttonText: buttons.textColor
                onClicked: buttons.saveRequested()
                Accessible.role: Accessible.Button
                Accessible.name: text
                Accessible.onPressAction: clicked()
            }
            ProgressBar {
                objectName: "saveProgress"
                anchors.verticalCenter: parent.verticalCenter
                width: 64
                visible: buttons.action.downloading
                from: 0; to: 1
                value: buttons.action.progress
                indeterminate: buttons.action.progress <= 0
                Accessible.role: Accessible.ProgressBar
                Accessible.name: qsTr("Saving for offline")
            }
            Label {
                objectName: "savedMark"
                anchors.verticalCenter: parent.verticalCenter
                visible: buttons.action.saved
                text: "\u2713 " + qsTr("Saved")
                color: buttons.textColor
                font.pixelSize: 12
                Accessible.name: qsTr("Saved for offline")
            }
            ToolButton {
                objectName: "removeSavedButton"
                visible: buttons.action.saved || buttons.action.downloading
                text: qsTr("Remove")
                font.pixelSize: 12
                palette.buttonText: buttons.textColor
                onClicked: buttons.action.remove()
                Accessible.role: Accessible.Button
                Accessible.name: text
                Accessible.onPressAction: clicked()
            }
        }
    }
    // qmllint enable unqualified
}
