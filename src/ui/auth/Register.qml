import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quillbrook

// The registration form. Nothing typed here is kept or sent: "Sign Up" tells the student that
// accounts come from their institution, "Login Here" opens the sign-in screen.
ScreenScaffold {
    id: page
    objectName: "Register"
    title: qsTr("Register Student")
    fullWidth: true
    appBar.names: "register"
    appBar.centredTitle: true
    appBar.raised: true
    property alias controller: registration

    RegisterController { id: registration }
    Component.onCompleted: registration.start()

    ScrollView {
        id: scroll
        KeepFocusInView { flickable: scroll.contentItem as Flickable }
        anchors.fill: parent
        contentWidth: availableWidth
        contentHeight: registerBox.height + 48

        Rectangle {
            id: registerBox
            objectName: "registerBox"
            width: Math.min(500, scroll.availableWidth - 32)
            x: (scroll.availableWidth - width) / 2
            y: 24
            height: fields.implicitHeight + 48
            radius: 12
            color: Theme.surface

            Column {
                id: fields
                x: 24; y: 24
                width: parent.width - 48
                spacing: 14

                Label {
                    text: qsTr("Register Your Account")
                    font.pixelSize: 22
                    font.bold: true
                    color: Theme.onSurface
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                IconTextField {
                    objectName: "firstNameField"
                    width: parent.width
                    iconKind: FieldIconKind.Person
                    placeholderText: qsTr("Enter Your First Name")
                }
                IconTextField {
                    objectName: "lastNameField"
                    width: parent.width
                    iconKind: FieldIconKind.Person
                    placeholderText: qsTr("Enter Your Last Name")
                }
                Column {
                    width: parent.width
                    spacing: 2
                    ProfileEditTextbox {
                        id: phoneBox
                        objectName: "phoneBox"
                        width: parent.width
                        label: qsTr("Phone")
                        hint: qsTr("Enter Your Phone")
                        isPhone: true
                        property bool typed: false
                        onEdited: phoneBox.typed = true
                    }
                    Label {
                        objectName: "phoneError"
                        visible: phoneBox.typed && !ProfileFields.isPossibleNumberOf(phoneBox.phoneRegion, phoneBox.text)
                        text: qsTr("Invalid Mobile Number")
                        color: Theme.errorText
                        font.pixelSize: 12
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
                IconTextField {
                    objectName: "emailField"
                    width: parent.width
                    iconKind: FieldIconKind.Email
                    placeholderText: qsTr("Enter Your Email")
                    inputMethodHints: Qt.ImhEmailCharactersOnly
                }
                PasswordField {
                    objectName: "passwordField"
                    width: parent.width
                    placeholderText: qsTr("Enter Password")
                }
                PasswordField {
                    objectName: "confirmPasswordField"
                    width: parent.width
                    placeholderText: qsTr("Enter Confirm Password")
                }
                IconTextField {
                    objectName: "cityField"
                    width: parent.width
                    iconKind: FieldIconKind.Location
                    placeholderText: qsTr("Enter City")
                }
                // Where extra registration fields would go.
                Item { objectName: "extraFields"; width: parent.width; height: 0 }
                CheckBox {
                    id: termsBox
                    objectName: "termsBox"
                    width: parent.width
                    checked: true
                    text: qsTr("I agree to the Terms of use and Privacy Policy.")
                    // The box stays ticked.
                    onToggled: termsBox.checked = true
                    Accessible.role: Accessible.CheckBox
                    Accessible.name: termsBox.text
                }
                PrimaryButton {
                    objectName: "signUpButton"
                    width: parent.width
                    text: qsTr("Sign Up")
                    onClicked: registration.signUp()
                }
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Already Have An Account?")
                    color: Theme.onSurface
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Label {
                    objectName: "loginHereLink"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Login Here")
                    color: Theme.accent
                    font.bold: true
                    activeFocusOnTab: true
                    Keys.onReturnPressed: registration.loginHere()
                    Keys.onSpacePressed: registration.loginHere()
                    TapHandler { onTapped: registration.loginHere() }
                    Accessible.role: Accessible.Link
                    Accessible.name: text
                    Accessible.onPressAction: registration.loginHere()
                }
            }
        }
    }
}
