import QtQuick
import Quillbrook

// A content of a kind the app has no row for: its title beside a neutral mark. Kept light: a
// chapter may hold thousands of rows and each one scrolled into view is created anew.
Item {
    id: row
    property string title
    objectName: "contentRow"
    height: 52
    Accessible.role: Accessible.ListItem
    Accessible.name: title

    Rectangle {
        id: mark
        x: 40
        anchors.verticalCenter: parent.verticalCenter
        width: 28; height: 28; radius: 6
        color: Theme.secondaryContainer
        Accessible.ignored: true
    }
    PlainLabel {
        anchors.left: mark.right; anchors.leftMargin: 12
        anchors.right: parent.right; anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: row.title
        elide: Text.ElideRight
    }
}
