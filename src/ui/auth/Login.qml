import QtQuick
import QtQuick.Controls
import Quillbrook

// The landing screen: the ways to sign in and the way to registration, on the primary colour.
ScreenScaffold {
    id: page
    objectName: "Login"
    fullWidth: true
    appBar.visible: false
    background: Rectangle { color: Theme.primary }
    readonly property string images: "qrc:/qt/qml/Quillbrook/assets/images/"

    LoginLandingController { id: landing }

    ScrollView {
        id: scroll
        KeepFocusInView { flickable: scroll.contentItem as Flickable }
        anchors.fill: parent
        contentWidth: availableWidth

        Column {
            width: Math.min(420, scroll.availableWidth - 32)
            x: (scroll.availableWidth - width) / 2
            topPadding: 56
            bottomPadding: 32
            spacing: 16

            Label {
                width: parent.width
                text: qsTr("Take the world\u2019s best courses online from top DIVE industry partner")
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 24
                color: Theme.onPrimary
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item { width: 1; height: 16 }
            Label {
                text: qsTr("Sign In")
                font.pixelSize: 28
                font.bold: true
                color: Theme.onPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            SignInButton {
                objectName: "signInWithEmail"
                width: parent.width
                text: qsTr("Sign In With Email")
                logo: page.images + "email_icon.png"
                onClicked: landing.signInWithEmail()
            }
            SignInButton {
                objectName: "signInWithGoogle"
                width: parent.width
                text: qsTr("Sign In With Google")
                logo: page.images + "google_logo.png"
                onClicked: landing.signInWithProvider("google")
            }
            SignInButton {
                objectName: "signInWithFacebook"
                width: parent.width
                text: qsTr("Sign In With Facebook")
                logo: page.images + "facebook_logo.png"
                onClicked: landing.signInWithProvider("facebook")
            }
            SignInButton {
                objectName: "signInWithApple"
                width: parent.width
                text: qsTr("Sign In With Apple")
                logo: page.images + "apple_logo.png"
                onClicked: landing.signInWithProvider("apple")
            }
            Item { width: 1; height: 8 }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Don't Have An Account?")
                color: Theme.onPrimary
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Label {
                objectName: "createAccountLink"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Create An Accpunt")
                font.underline: true
                font.bold: true
                color: Theme.onPrimary
                activeFocusOnTab: true
                Keys.onReturnPressed: landing.createAccount()
                Keys.onSpacePressed: landing.createAccount()
                TapHandler { onTapped: landing.createAccount() }
                Accessible.role: Accessible.Link
                Accessible.name: text
                Accessible.onPressAction: landing.createAccount()
            }
        }
    }
}
