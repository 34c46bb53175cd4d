import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillbrook

// One reply: who wrote it, the text and its time; a reply by staff is tinted.
Rectangle {
    id: item
    property string from
    property string reply
    property string time
    property bool management: false
    objectName: "SupportTicketReplyItemWidget"
    implicitHeight: replyColumn.implicitHeight + 24
    radius: 8
    color: management ? Theme.replyManagement : Theme.replyStudent
    border.color: Theme.outlineVariant

    ColumnLayout {
        id: replyColumn
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
        spacing: 6
        PlainLabel {
            objectName: "replyFrom"
            Layout.fillWidth: true
            text: item.from
            font.bold: true
            color: Theme.onSurface
            wrapMode: Text.Wrap
            Accessible.name: text
        }
        PlainLabel {
            objectName: "replyText"
            Layout.fillWidth: true
            text: item.reply
            color: Theme.onSurface
            wrapMode: Text.Wrap
            Accessible.name: text
        }
        Label {
            objectName: "replyTime"
            Layout.alignment: Qt.AlignRight
            text: item.time
            color: Theme.onSurfaceVariant
            font.pixelSize: 12
            Accessible.name: text
        }
    }
}
