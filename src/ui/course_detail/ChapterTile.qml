import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillbrook

// A dense expandable chapter tile: plus-in-circle mark and bold title; its rows follow it in
// the list while it is open.
FocusableItemDelegate {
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
    contentItem: RowLayout {
        spacing: 12
        Rectangle {
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
            radius: 10
            color: "transparent"
            border.width: 2
            border.color: Theme.accent
            Rectangle { anchors.centerIn: parent; width: 10; height: 2; color: Theme.accent }
            Rectangle { anchors.centerIn: parent; width: 2; height: 10; color: Theme.accent }
        }
        PlainLabel {
            Layout.fillWidth: true
            Layout.rightMargin: -4
            text: tile.title
            font.bold: true
            elide: Text.ElideRight
        }
        Label {
            text: "\u2304"
            rotation: tile.expanded ? 180 : 0
            Behavior on rotation { NumberAnimation { duration: 150 } }
            Accessible.ignored: true
        }
    }
}
