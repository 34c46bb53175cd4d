import QtQuick
import QtQuick.Controls
import Quillbrook

// A dense expandable chapter tile: plus-in-circle mark and bold title; its rows follow it in
// the list while it is open.
ItemDelegate {
    id: tile
    property string title
    property bool expanded: false
    signal toggled()
    objectName: "chapterTile"
    height: 48
    onClicked: toggled()
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: toggled()
    contentItem: Item {
        Rectangle {
            id: plus
            anchors.verticalCenter: parent.verticalCenter
            width: 20; height: 20; radius: 10
            color: "transparent"
            border.width: 2
            border.color: Theme.primary
            Rectangle { anchors.centerIn: parent; width: 10; height: 2; color: Theme.primary }
            Rectangle { anchors.centerIn: parent; width: 2; height: 10; color: Theme.primary }
        }
        Label {
            anchors.left: plus.right; anchors.leftMargin: 12
            anchors.right: chevron.left; anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: tile.title
            font.bold: true
            elide: Text.ElideRight
        }
        Label {
            id: chevron
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: "\u2304"
            rotation: tile.expanded ? 180 : 0
            Behavior on rotation { NumberAnimation { duration: 150 } }
            Accessible.ignored: true
        }
    }
}
