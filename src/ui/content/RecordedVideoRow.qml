import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quillbrook

// A recorded video: a red badge with a play mark, the title, the length, and a spinner while
// the video is being opened (taps are ignored meanwhile). Empty while the upload is processed.
ItemDelegate {
    id: row
    property var content
    objectName: "recordedVideoRow"
    height: item.hidden ? 0 : 64
    visible: !item.hidden
    padding: 0
    hoverEnabled: true
    text: item.title
    Accessible.role: Accessible.Button
    Accessible.name: item.lengthText === "" ? item.title : item.title + ", " + item.lengthText.trim()
    Accessible.onPressAction: item.tap()
    onClicked: item.tap()

    RecordedVideoItem {
        id: item
        content: row.content
    }

    background: Rectangle {
        color: row.hovered ? Theme.secondaryContainer : "transparent"
        Rectangle { width: parent.width; height: 1; color: Theme.outline; opacity: 0.4 }
    }
    contentItem: Item {}

    Rectangle {
        id: badge
        x: 40
        anchors.verticalCenter: parent.verticalCenter
        width: 32; height: 32; radius: 16
        color: "#E53935"
        Accessible.ignored: true
        Label {
            anchors.centerIn: parent
            anchors.horizontalCenterOffset: 1
            text: "\u25B6"
            color: "white"
            font.pixelSize: 14
        }
    }
    Column {
        anchors.left: badge.right; anchors.leftMargin: 12
        anchors.right: spinner.visible ? spinner.left : parent.right; anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Label {
            width: parent.width
            text: item.title
            font.pixelSize: 14
            elide: Text.ElideRight
            color: Theme.onBackground
        }
        Label {
            objectName: "videoLength"
            width: parent.width
            visible: text !== ""
            text: item.lengthText
            font.pixelSize: 12
            color: Theme.primary
            elide: Text.ElideRight
        }
    }
    BusyIndicator {
        id: spinner
        objectName: "videoSpinner"
        anchors.right: parent.right; anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 24; height: 24
        visible: item.isLoading
        running: visible
        Material.accent: Theme.primary
        Accessible.name: "Opening"
    }
}
