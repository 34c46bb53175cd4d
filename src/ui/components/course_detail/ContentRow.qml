import QtQuick
import QtQuick.Controls
import Quillbrook

// One content under a chapter: its kind mark and title.
ItemDelegate {
    id: row
    property string title
    property string kind
    objectName: "contentRow"
    height: 52
    leftPadding: 40
    Accessible.role: Accessible.ListItem
    Accessible.name: title
    contentItem: Row {
        spacing: 12
        ContentKindIcon { kind: row.kind; anchors.verticalCenter: parent.verticalCenter }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            width: row.availableWidth - 40
            text: row.title
            elide: Text.ElideRight
        }
    }
}
