import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillbrook

// One ticket card: id and subject, service, status badge, the last action and the creation
// time. Tapping it opens the ticket.
FocusableItemDelegate {
    id: card
    property string title
    property string service
    property string status
    property bool open: false
    property string lastAction
    property string lastReplyTime
    property string createdTime
    objectName: "SupportTicketItemWidget"
    padding: 12
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.description: status
    Accessible.onPressAction: clicked()

    background: Rectangle {
        radius: 8
        color: Theme.surface
        border.color: Theme.outlineVariant
        border.width: 1
    }
    contentItem: ColumnLayout {
        spacing: 4
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                PlainLabel {
                    objectName: "ticketTitle"
                    Layout.fillWidth: true
                    text: card.title
                    font.bold: true
                    color: Theme.onSurface
                    wrapMode: Text.Wrap
                    Accessible.name: text
                }
                PlainLabel {
                    objectName: "ticketService"
                    Layout.fillWidth: true
                    text: card.service
                    color: Theme.onSurface
                    elide: Text.ElideRight
                    Accessible.name: text
                }
            }
            StatusBadge {
                Layout.alignment: Qt.AlignTop
                text: card.status
                open: card.open
            }
        }
        PlainLabel {
            objectName: "ticketLastAction"
            visible: card.lastAction !== ""
            Layout.fillWidth: true
            text: card.lastAction
            color: Theme.onSurface
            elide: Text.ElideRight
            Accessible.name: text
        }
        Label {
            objectName: "ticketLastReplyTime"
            visible: card.lastAction !== ""
            text: card.lastReplyTime
            color: Theme.onSurfaceVariant
            font.pixelSize: 11
            Accessible.name: text
        }
        Label {
            objectName: "ticketCreatedTime"
            Layout.alignment: Qt.AlignRight
            text: card.createdTime
            color: Theme.onSurfaceVariant
            font.pixelSize: 12
            Accessible.name: text
        }
    }
}
