import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Controls.Material
import Quillbrook

ScreenScaffold {
    id: page
    objectName: "SignInWithEmail"
    fullWidth: true
    appBar.visible: false
    background: Rectangle { color: Theme.background }

    SignInController {
        id: controller
        onWebViewSheetRequested: function(address) {
            webViewSheet.active = true
            webViewSheet.item.address = address
            webViewSheet.item.open()
        }
    }
    Component.onCompleted: controller.start()

    // The macOS form of the privacy policy; the web engine loads only when it is asked for.
    Loader {
        id: webViewSheet
        active: false
        source: "qrc:/qt/qml/Quillbrook/components/WebViewSheet.qml"
    }

    Flickable {
        id: flick
        KeepFocusInView { flickable: flick }
        anchors.fill: parent
        contentHeight: Math.max(height, column.implicitHeight + 48)
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: Math.min(parent.width - 48, 500)
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(24, (page.height - implicitHeight) / 2)
            spacing: 16

            Image {
                id: logo
                objectName: "App_Logo"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 120
                Layout.preferredHeight: 120
                source: "qrc:/qt/qml/Quillbrook/assets/images/logo.png"
                fillMode: Image.PreserveAspectFit
                Accessible.role: Accessible.Graphic
                Accessible.name: MyApp.title
                // Arrives from the splash screen's centred logo.
                NumberAnimation on scale { from: 1.6; to: 1; duration: 350; easing.type: Easing.OutCubic }
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("Login To Your Account")
                font.pixelSize: 22
                font.bold: true
                color: Theme.onBackground
                Accessible.role: Accessible.Heading
            }
            IconTextField {
                id: loginField
                objectName: "loginName"
                Layout.fillWidth: true
                placeholderText: qsTr("Enter Your Email / Username / Phone")
                iconKind: FieldIconKind.Person
                enabled: !controller.authenticating
                focus: true
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhEmailCharactersOnly
                onTextChanged: controller.loginName = text
                onAccepted: passwordField.forceActiveFocus()
                KeyNavigation.tab: passwordField
            }
            PasswordField {
                id: passwordField
                objectName: "password"
                Layout.fillWidth: true
                placeholderText: qsTr("Enter Password")
                enabled: !controller.authenticating
                onTextChanged: controller.password = text
                onAccepted: controller.login()
                KeyNavigation.tab: forgotLink
            }
            Button {
                id: forgotLink
                objectName: "forgotPassword"
                Layout.alignment: Qt.AlignRight
                flat: true
                text: qsTr("Forgot Password ?")
                onClicked: controller.forgotPassword()
                KeyNavigation.tab: loginButton
                Accessible.name: text
                Accessible.onPressAction: clicked()
            }
            BusyIndicator {
                objectName: "signInProgress"
                Layout.alignment: Qt.AlignHCenter
                visible: controller.busy
                running: visible
                Accessible.name: qsTr("Authenticating")
            }
            PrimaryButton {
                id: loginButton
                objectName: "loginButton"
                Layout.fillWidth: true
                visible: !controller.busy
                text: qsTr("Login")
                onClicked: controller.login()
                KeyNavigation.tab: privacyLink
            }
            Button {
                id: privacyLink
                objectName: "privacyPolicy"
                Layout.alignment: Qt.AlignHCenter
                flat: true
                visible: controller.showPrivacyPolicy
                text: qsTr("Privacy Policy")
                onClicked: controller.openPrivacyPolicy()
                Accessible.name: text
                Accessible.onPressAction: clicked()
            }
        }
    }
}
