import QtQuick
import Quillbrook

// The icon of a navigation destination: on a pill in the primary container colour, filled,
// when selected; plain on the bar otherwise.
Rectangle {
    id: pill
    property bool selected: false
    property int icon: CourseIconKind.Play
    property real iconSize: 24
    radius: height / 2
    color: selected ? Theme.primaryContainer : "transparent"

    CourseIcon {
        objectName: "navIcon"
        anchors.centerIn: parent
        kind: pill.icon
        size: pill.iconSize
        filled: pill.selected
        color: pill.selected ? Theme.onPrimaryContainer : Theme.onSurface
        holeColor: pill.selected ? Theme.primaryContainer : Theme.surface
    }
}
