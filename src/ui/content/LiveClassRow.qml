import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quillbrook

// A live class: a blue badge with a camera mark, the title, the time window (or "Live Class"),
// and a spinner while the join runs. Taps are ignored meanwhile.
ItemDelegate {
    id: row
    property var content
    objectName: "liveClassRow"
    height: 64
    padding: 0
    hoverEnabled: true
    text: item.title
    Accessible.role: Accessible.Button
    Accessible.name: item.title + ", " + item.detailText
    Accessible.onPressAction: item.tap()
    onClicked: item.tap()

    LiveClassItem {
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
        color: "#1E88E5"
        Accessible.ignored: true
        // A camera: body and lens.
        Rectangle { x: 7; y: 11; width: 12; height: 10; radius: 2; color: "white" }
        Rectangle { x: 19; y: 13; width: 6; height: 6; rotation: 45; color: "white" }
    }
    Column {
        anchors.left: badge.right; anchors.leftMargin: 12
        anchors.right: spinner.visible ? spinner.left : parent.right; anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Label {
            width: parent.width
            text: item.title
            elide: Text.ElideRight
            color: Theme.onBackground
        }
        Label {
            objectName: "liveClassDetail"
            width: parent.width
            text: item.detailText
            font.pixelSize: 12
            color: "grey"
            elide: Text.ElideRight
        }
    }
    BusyIndicator {
        id: spinner
        objectName: "liveClassSpinner"
        anchors.right: parent.right; anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 24; height: 24
        visible: item.isLoading
        running: visible
        Material.accent: Theme.primary
        Accessible.name: "Joining"
    }
}
