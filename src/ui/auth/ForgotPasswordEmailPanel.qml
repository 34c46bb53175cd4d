import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillbrook

// Password recovery, first step: the e-mail address the code goes to.
ColumnLayout {
    id: panel
    signal submitted(string verificationId, string email)
    signal back()
    objectName: "ForgotPasswordEmailPanel"
    spacing: 16

    ForgotPasswordEmailController {
        id: controller
        onSubmitted: (verificationId, email) => panel.submitted(verificationId, email)
    }
    Component.onCompleted: controller.start()

    PanelHeading { Layout.fillWidth: true; title: qsTr("Forgot Password") }
    IconTextField {
        id: emailField
        objectName: "emailField"
        Layout.fillWidth: true
        placeholderText: qsTr("Enter Your Email")
        iconKind: FieldIconKind.Person
        enabled: !controller.fetching
        focus: true
        inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhEmailCharactersOnly
        onTextChanged: controller.email = text
        onAccepted: controller.submit()
        KeyNavigation.tab: submitButton
    }
    BusyIndicator {
        objectName: "emailProgress"
        Layout.alignment: Qt.AlignHCenter
        visible: controller.fetching
        running: visible
        Accessible.name: qsTr("Sending")
    }
    PrimaryButton {
        id: submitButton
        objectName: "submitButton"
        Layout.fillWidth: true
        visible: !controller.fetching
        text: qsTr("Submit")
        onClicked: controller.submit()
        KeyNavigation.tab: backButton
    }
    Button {
        id: backButton
        objectName: "panelBackButton"
        Layout.fillWidth: true
        visible: !controller.fetching
        text: qsTr("Back")
        onClicked: panel.back()
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.onPressAction: clicked()
    }
}
