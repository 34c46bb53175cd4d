pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillbrook

// "Ticket Details": one ticket, its correspondence, and while it is open the reply field with
// "Send Reply" and "Close the Ticket".
ScreenScaffold {
    id: page
    objectName: "SupportTicketDetail"
    title: qsTr("Ticket Details")
    roundedAppBar: true
    property var argument
    property alias controller: controller

    SupportTicketDetailController {
        id: controller
        argument: page.argument
    }
    Component.onCompleted: controller.start()

    actions: [
        ToolButton {
            objectName: "refreshButton"
            text: "\u21BB"
            font.pixelSize: 20
            onClicked: controller.refresh()
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Refresh")
            Accessible.onPressAction: clicked()
        }
    ]

    component Divider: Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: Theme.outlineVariant
    }
    component Heading: Label {
        font.bold: true
        font.pixelSize: 16
        color: Theme.onBackground
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    ScrollView {
        id: scroll
        KeepFocusInView { flickable: scroll.contentItem as Flickable }
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            width: scroll.availableWidth - 32
            x: 16
            spacing: 10

            PlainLabel {
                objectName: "ticketHeading"
                Layout.topMargin: 16
                Layout.fillWidth: true
                text: controller.heading
                font.bold: true
                font.pixelSize: 18
                color: Theme.onBackground
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            RowLayout {
                spacing: 8
                StatusBadge {
                    text: controller.badgeText
                    open: controller.open
                }
                Rectangle { width: 6; height: 6; radius: 3; color: Theme.onBackground }
                PlainLabel {
                    objectName: "ticketService"
                    text: controller.serviceText
                    color: Theme.onBackground
                    Accessible.name: text
                }
            }
            Label {
                objectName: "ticketCreated"
                text: controller.createdText
                color: Theme.onBackground
                Accessible.name: text
            }
            PlainLabel {
                objectName: "ticketLastModification"
                Layout.fillWidth: true
                visible: text !== ""
                text: controller.lastModificationText
                color: Theme.onBackground
                wrapMode: Text.Wrap
                Accessible.name: text
            }
            Divider {}
            Heading { text: qsTr("Description") }
            PlainLabel {
                objectName: "ticketBody"
                Layout.fillWidth: true
                text: controller.bodyText
                color: Theme.onBackground
                wrapMode: Text.Wrap
                Accessible.name: text
            }
            Divider {}

            Heading {
                objectName: "correspondenceHeading"
                visible: controller.replyCount > 0
                text: qsTr("Correspondence")
            }
            Repeater {
                model: controller.replies
                delegate: SupportTicketReplyItemWidget {
                    required from
                    required reply
                    required time
                    required management
                    Layout.fillWidth: true
                }
            }
            Divider { visible: controller.replyCount > 0 }

            ColumnLayout {
                objectName: "replySection"
                Layout.fillWidth: true
                Layout.bottomMargin: 24
                visible: controller.open
                spacing: 10
                Heading { text: qsTr("Reply") }
                TextArea {
                    id: replyField
                    Material.accent: Theme.accent
                    objectName: "replyField"
                    Layout.fillWidth: true
                    Layout.minimumHeight: 96
                    placeholderText: qsTr("Enter here...")
                    wrapMode: TextEdit.Wrap
                    text: controller.replyText
                    onTextChanged: controller.replyText = text
                    KeyNavigation.priority: KeyNavigation.BeforeItem
                    // "Send Reply" takes no focus while it is disabled.
                    KeyNavigation.tab: controller.replyEmpty ? closeButton : sendButton
                    Accessible.role: Accessible.EditableText
                    Accessible.name: text === "" ? placeholderText : text
                    Accessible.description: qsTr("Reply")
                }
                Item { implicitHeight: 4 }
                Loading {
                    objectName: "replyLoading"
                    Layout.fillWidth: true
                    implicitHeight: 48
                    visible: controller.isLoading
                }
                RowLayout {
                    Layout.alignment: Qt.AlignRight
                    visible: !controller.isLoading
                    spacing: 12
                    PrimaryButton {
                        id: sendButton
                        objectName: "sendReplyButton"
                        text: qsTr("Send Reply")
                        enabled: !controller.replyEmpty
                        onClicked: controller.send()
                    }
                    Button {
                        id: closeButton
                        objectName: "closeTicketButton"
                        text: qsTr("Close the Ticket")
                        onClicked: controller.close()
                        Accessible.role: Accessible.Button
                        Accessible.name: text
                        Accessible.onPressAction: clicked()
                    }
                }
            }
        }
    }

    Rectangle {
        objectName: "snackBar"
        visible: controller.snackBarText !== ""
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 12 }
        height: 48
        radius: 4
        color: Theme.toast
        Label {
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 16
            text: controller.snackBarText
            color: Theme.onToast
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
    }
}
