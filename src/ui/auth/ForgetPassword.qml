import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Controls.Material
import Quillbrook

// The panels are Loader components that reach the screen's ids; a Loader creates them in a
// context of its own, so they cannot be bound, and qmllint 6.4 cannot follow ids across that:
// the lines that do lie between a qmllint disable/enable pair.

// Password recovery (e-mail, code, new password) or, with isUserVerification, the code that
// verifies the address of a refused sign-in.
ScreenScaffold {
    id: page
    property bool isUserVerification: false
    objectName: "ForgetPassword"
    fullWidth: true

    // User verification only: a bare bar whose arrow returns to sign-in.
    appBar.objectName: "verificationAppBar"
    appBar.visible: page.isUserVerification
    appBar.bare: true
    appBar.showBack: true
    appBar.popOnBack: false
    appBar.backName: "verificationBack"
    Connections {
        target: page.appBar
        function onBack() { controller.leaveVerification() }
    }

    ForgetPasswordController {
        id: controller
        isUserVerification: page.isUserVerification
    }
    Component.onCompleted: controller.start()

    Flickable {
        id: flick
        KeepFocusInView { flickable: flick }
        anchors.fill: parent
        contentHeight: Math.max(height, panelLoader.implicitHeight + 48)
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Loader {
            id: panelLoader
            width: Math.min(parent.width - 48, 500)
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(24, (page.availableHeight - implicitHeight) / 2)
            focus: true
            sourceComponent: controller.stage === ForgetPasswordController.Stage.Email ? emailPanel
                           : controller.stage === ForgetPasswordController.Stage.Code ? codePanel : resetPanel
        }
    }

    Component {
        id: emailPanel
        ForgotPasswordEmailPanel {
            onSubmitted: (verificationId, email) => controller.codeSent(verificationId, email)
            // qmllint disable unqualified
            onBack: controller.close()
        }
    }
    Component {
        id: codePanel
        VerifyOTPPanel {
            isUserVerification: page.isUserVerification
            verificationId: page.isUserVerification ? "" : controller.verificationText
            email: controller.email
            onVerified: (token) => controller.codeVerified(token)
            onBack: controller.close()
        }
    }
    Component {
        id: resetPanel
        ResetPasswordPanel {
            resetToken: controller.verificationText
            onDone: (reset) => controller.passwordReset(reset)
            onBack: controller.close()
            // qmllint enable unqualified
        }
    }
}
