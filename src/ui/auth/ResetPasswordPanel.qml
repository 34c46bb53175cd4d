import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillbrook

// Password recovery, last step: the new password.
ColumnLayout {
    id: panel
    property string resetToken
    signal done(bool reset)
    signal back()
    objectName: "ResetPasswordPanel"
    spacing: 16

    ResetPasswordController {
        id: controller
        resetToken: panel.resetToken
        onDone: (reset) => panel.done(reset)
    }
    Component.onCompleted: controller.start()

    PanelHeading { Layout.fillWidth: true; title: qsTr("Reset Password") }
    Label {
        Layout.alignment: Qt.AlignHCenter
        text: qsTr("Enter the password to reset")
        color: Theme.onBackground
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    PasswordField {
        id: passwordField
        objectName: "newPasswordField"
        Layout.fillWidth: true
        placeholderText: qsTr("Enter Your Password")
        iconKind: FieldIconKind.Person
        enabled: !controller.fetching
        focus: true
        onTextChanged: controller.password = text
        onAccepted: controller.submit()
        KeyNavigation.tab: resetButton
    }
    BusyIndicator {
        objectName: "resetProgress"
        Layout.alignment: Qt.AlignHCenter
        visible: controller.fetching
        running: visible
        Accessible.name: qsTr("Resetting")
    }
    PrimaryButton {
        id: resetButton
        objectName: "resetPasswordButton"
        Layout.fillWidth: true
        visible: !controller.fetching
        text: qsTr("Reset Password")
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
