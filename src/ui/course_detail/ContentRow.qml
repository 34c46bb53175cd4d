import QtQuick
import QtQuick.Controls
import Quillbrook

// One content under a chapter: its kind mark and title. Kept light: a chapter may hold
// thousands of these and each one scrolled into view is created anew.
Item {
    id: row
    property string title
    property string kind
    objectName: "contentRow"
    height: 52
    Accessible.role: Accessible.ListItem
    Accessible.name: title

    ContentKindIcon {
        id: mark
        x: 40
        anchors.verticalCenter: parent.verticalCenter
        kind: row.kind
    }
    Label {
        anchors.left: mark.right; anchors.leftMargin: 12
        anchors.right: parent.right; anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: row.title
        elide: Text.ElideRight
    }
}
