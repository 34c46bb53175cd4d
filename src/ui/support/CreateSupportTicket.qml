pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillbrook

// "Add New Ticket": a service, a subject and a body, sent with "Submit".
ScreenScaffold {
    id: page
    objectName: "CreateSupportTicket"
    title: qsTr("Add New Ticket")
    roundedAppBar: true
    property alias controller: controller

    CreateSupportTicketController { id: controller }
    Component.onCompleted: controller.start()

    component FieldLabel: Label {
        font.bold: true
        font.pixelSize: 13
        color: Theme.onSurface
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: 12
        radius: 8
        color: Theme.surface

        ScrollView {
            id: scroll
            KeepFocusInView { flickable: scroll.contentItem as Flickable }
            anchors.fill: parent
            contentWidth: availableWidth
            clip: true

            ColumnLayout {
                width: scroll.availableWidth - 32
                x: 16
                spacing: 8

                FieldLabel { Layout.topMargin: 16; text: qsTr("SERVICES (REQUIRED)") }
                ComboBox {
                    id: serviceFilterForCreation
                    objectName: "serviceFilterForCreation"
                    Layout.fillWidth: true
                    focus: true
                    model: controller.services
                    textRole: "title"
                    valueRole: "id"
                    delegate: PlainMenuItem { box: serviceFilterForCreation }
                    // The hint shows until the student chooses: the box may preselect its first entry.
                    displayText: controller.selectedTitle === "" ? controller.serviceHint : controller.selectedTitle
                    onActivated: (index) => controller.selectService(index)
                    Accessible.role: Accessible.ComboBox
                    Accessible.name: controller.selectedTitle === "" ? qsTr("Select Service...") : qsTr("Service %1").arg(controller.selectedTitle)
                    // Screen readers open the list the way Space does.
                    Accessible.onPressAction: popup.open()
                }
                FieldLabel { Layout.topMargin: 8; text: qsTr("SUBJECT (REQUIRED)") }
                TextField {
                    id: subjectField
                    Material.accent: Theme.accent
                    objectName: "subjectField"
                    Layout.fillWidth: true
                    placeholderText: qsTr("Enter Subject here...")
                    text: controller.subject
                    onTextChanged: controller.subject = text
                    Accessible.role: Accessible.EditableText
                    Accessible.name: text === "" ? placeholderText : text
                    Accessible.description: qsTr("Subject")
                }
                FieldLabel { Layout.topMargin: 8; text: qsTr("BODY (REQUIRED)") }
                TextArea {
                    id: bodyField
                    Material.accent: Theme.accent
                    objectName: "bodyField"
                    Layout.fillWidth: true
                    Layout.minimumHeight: 3 * font.pixelSize * 1.5 + topPadding + bottomPadding
                    placeholderText: qsTr("Enter here...")
                    wrapMode: TextEdit.Wrap
                    text: controller.body
                    onTextChanged: controller.body = text
                    KeyNavigation.priority: KeyNavigation.BeforeItem
                    KeyNavigation.tab: cancelButton
                    Accessible.role: Accessible.EditableText
                    Accessible.name: text === "" ? placeholderText : text
                    Accessible.description: qsTr("Body")
                }
                Label {
                    objectName: "createError"
                    Layout.fillWidth: true
                    visible: controller.hasError
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("Error")
                    color: Theme.errorText
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
                Loading {
                    objectName: "createLoading"
                    Layout.fillWidth: true
                    implicitHeight: 48
                    visible: controller.isLoading
                }
                RowLayout {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.bottomMargin: 16
                    visible: !controller.isLoading
                    spacing: 16
                    Button {
                        id: cancelButton
                        objectName: "cancelButton"
                        text: qsTr("Cancel")
                        onClicked: controller.cancel()
                        Accessible.role: Accessible.Button
                        Accessible.name: text
                        Accessible.onPressAction: clicked()
                    }
                    PrimaryButton {
                        objectName: "submitButton"
                        text: qsTr("Submit")
                        onClicked: controller.send()
                    }
                }
            }
        }
    }
}
