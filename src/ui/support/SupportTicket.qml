pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillbrook

// "My Support Tickets": the student's tickets, filtered by service and status.
ScreenScaffold {
    id: page
    objectName: "SupportTicket"
    title: qsTr("My Support Tickets")
    roundedAppBar: true
    property alias controller: controller

    SupportTicketController { id: controller }
    Component.onCompleted: controller.start()

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10

        Label {
            objectName: "ticketsIntro"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: qsTr("Create and track support requests as needed. You can view and access requests")
            color: Theme.onBackground
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Label {
            objectName: "filtersHeading"
            text: qsTr("Filters")
            font.bold: true
            font.pixelSize: 16
            color: Theme.onBackground
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 16
            ComboBox {
                id: serviceFilter
                objectName: "serviceFilter"
                Layout.fillWidth: true
                focus: true
                model: controller.services
                textRole: "title"
                valueRole: "id"
                delegate: PlainMenuItem { box: serviceFilter }
                currentIndex: controller.serviceIndex
                onActivated: controller.setServiceFilter(currentValue)
                Accessible.role: Accessible.ComboBox
                Accessible.name: qsTr("Service %1").arg(displayText)
                // Screen readers open the list the way Space does.
                Accessible.onPressAction: popup.open()
            }
            ComboBox {
                id: statusFilter
                objectName: "statusFilter"
                Layout.fillWidth: true
                model: controller.statusLabels
                currentIndex: controller.statusIndex
                onActivated: controller.setStatusFilter(controller.statuses[currentIndex])
                Accessible.role: Accessible.ComboBox
                Accessible.name: qsTr("Status %1").arg(displayText)
                // Screen readers open the list the way Space does.
                Accessible.onPressAction: popup.open()
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: Theme.outlineVariant }

        StateView {
            names: "tickets"
            Layout.fillWidth: true
            Layout.fillHeight: true
            loadState: controller.loadState

            emptyView: Column {
                objectName: "noTickets"
                anchors.centerIn: parent
                spacing: 8
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "\uD83C\uDFAB"
                    font.pixelSize: 48
                    color: Theme.onSurfaceVariant
                    opacity: 0.6
                    Accessible.ignored: true
                }
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("No tickets found")
                    color: Theme.onSurfaceVariant
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            ListView {
                id: list
                objectName: "ticketList"
                anchors.fill: parent
                clip: true
                spacing: 10
                model: controller.tickets
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Tickets")
                ScrollBar.vertical: ScrollBar {}
                delegate: SupportTicketItemWidget {
                    required property int index
                    required title
                    required service
                    required status
                    required open
                    required lastAction
                    required lastReplyTime
                    required createdTime
                    width: list.width
                    onClicked: controller.openTicket(index)
                }
            }
        }
    }

    RoundButton {
        objectName: "addTicketButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        width: 56; height: 56
        text: "+"
        font.pixelSize: 28
        highlighted: true
        Material.accent: Theme.primaryFill
        onClicked: controller.addTicket()
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Add ticket")
        Accessible.onPressAction: clicked()
    }
}
