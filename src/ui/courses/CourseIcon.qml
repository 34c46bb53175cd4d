pragma ComponentBehavior: Bound
import QtQuick
import Quillbrook

// Small marks drawn from shapes (CourseIconKind): a play circle, a calendar, a person, a book,
// and the sign-out arrow. A `filled` play circle or calendar is solid, its inner marks cut out
// in `holeColor` (the colour under the icon).
Item {
    id: icon
    property int kind: CourseIconKind.Play
    property color color: Theme.onSurface
    property real size: 24
    property bool filled: false
    property color holeColor: Theme.surface
    width: size; height: size
    Accessible.ignored: true

    // Play circle
    Rectangle {
        visible: icon.kind === CourseIconKind.Play
        anchors.fill: parent; anchors.margins: icon.size * 0.06
        radius: width / 2; color: icon.filled ? icon.color : "transparent"
        border.width: Math.max(2, icon.size * 0.09); border.color: icon.color
        Text {
            anchors.centerIn: parent; anchors.horizontalCenterOffset: icon.size * 0.04
            text: "\u25B6"; color: icon.filled ? icon.holeColor : icon.color; font.pixelSize: icon.size * 0.42
        }
    }
    // Calendar
    Rectangle {
        visible: icon.kind === CourseIconKind.Calendar
        x: icon.size * 0.12; y: icon.size * 0.18; width: icon.size * 0.76; height: icon.size * 0.7
        radius: icon.size * 0.08; color: icon.filled ? icon.color : "transparent"
        border.width: Math.max(2, icon.size * 0.08); border.color: icon.color
        Rectangle { anchors { left: parent.left; right: parent.right; top: parent.top } height: parent.height * 0.3; color: icon.color; radius: parent.radius }
        Grid {
            anchors.horizontalCenter: parent.horizontalCenter; y: parent.height * 0.45
            columns: 3; spacing: icon.size * 0.07
            Repeater { model: 6; Rectangle { width: icon.size * 0.1; height: width; color: icon.filled ? icon.holeColor : icon.color } }
        }
    }
    // Person
    Rectangle {
        visible: icon.kind === CourseIconKind.Person
        x: icon.size * 0.32; y: icon.size * 0.08; width: icon.size * 0.36; height: width
        radius: width / 2; color: icon.color
    }
    Rectangle {
        visible: icon.kind === CourseIconKind.Person
        x: icon.size * 0.14; y: icon.size * 0.52; width: icon.size * 0.72; height: icon.size * 0.4
        radius: height / 2; color: icon.color
    }
    // Book
    Rectangle {
        visible: icon.kind === CourseIconKind.Book
        x: icon.size * 0.16; y: icon.size * 0.1; width: icon.size * 0.68; height: icon.size * 0.8
        radius: icon.size * 0.06; color: icon.color
        Rectangle { x: parent.width * 0.22; width: 2; height: parent.height; color: Theme.surface }
    }
    // Logout: a door frame and an arrow
    Text {
        visible: icon.kind === CourseIconKind.Logout
        anchors.centerIn: parent
        text: "\u21E5"; color: icon.color; font.pixelSize: icon.size * 0.9
    }
}
