import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillbrook

// The code the backend sent: six boxes, "Verify", the countdown to a new code and "Resend".
ColumnLayout {
    id: panel
    property bool isUserVerification: false
    property string verificationId
    property string email
    signal verified(string token)
    signal back()
    objectName: "VerifyOTPPanel"
    spacing: 16

    VerifyOtpController {
        id: controller
        isUserVerification: panel.isUserVerification
        verificationId: panel.verificationId
        email: panel.email
        onVerified: (token) => panel.verified(token)
    }
    Component.onCompleted: controller.start()

    PanelHeading { Layout.fillWidth: true; title: qsTr("Verify OTP") }
    Label {
        objectName: "codeSubtitle"
        Layout.alignment: Qt.AlignHCenter
        text: controller.subtitle
        color: Theme.onBackground
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    OtpBoxes {
        id: codeField
        objectName: "codeField"
        Layout.alignment: Qt.AlignHCenter
        accessibleDescription: controller.subtitle
        focus: true
        onTextChanged: controller.code = text
    }
    // A code filled in from an SMS shows in the boxes.
    Binding {
        target: codeField
        property: "text"
        value: controller.code
    }
    BusyIndicator {
        objectName: "codeProgress"
        Layout.alignment: Qt.AlignHCenter
        visible: !controller.buttonsVisible
        running: visible
        Accessible.name: qsTr("Verifying")
    }
    BuildButton {
        id: verifyButton
        objectName: "verifyButton"
        Layout.fillWidth: true
        visible: controller.buttonsVisible
        onClicked: controller.verify()
        KeyNavigation.tab: resendButton
    }
    Label {
        objectName: "countdown"
        Layout.alignment: Qt.AlignHCenter
        visible: controller.buttonsVisible
        text: controller.countdownText
        font.pixelSize: 16
        color: Theme.onBackground
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    Button {
        id: resendButton
        objectName: "resendButton"
        Layout.alignment: Qt.AlignHCenter
        visible: controller.buttonsVisible
        flat: true
        text: qsTr("Resend")
        enabled: !controller.resendBlocked
        onClicked: controller.resend()
        KeyNavigation.tab: backButton
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.onPressAction: clicked()
    }
    Button {
        id: backButton
        objectName: "panelBackButton"
        Layout.fillWidth: true
        visible: !panel.isUserVerification && !controller.fetching
        text: qsTr("Back")
        onClicked: panel.back()
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.onPressAction: clicked()
    }
}
