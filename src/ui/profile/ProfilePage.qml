import QtQuick
import QtQuick.Controls
import Quillbrook

// The Profile destination of My Courses: picture, name, e-mail, a QR code of the user id and
// the account menu, in a column at most 400 wide.
Item {
    id: page
    objectName: "ProfilePage"
    property alias controller: controller

    ProfileController { id: controller }
    Component.onCompleted: controller.start()

    ScrollView {
        id: scroll
        KeepFocusInView { flickable: scroll.contentItem as Flickable }
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true

        Column {
            id: column
            objectName: "profileColumn"
            width: Math.min(400, scroll.availableWidth - 32)
            x: (scroll.availableWidth - width) / 2
            topPadding: 24
            bottomPadding: 24
            spacing: 12

            ProfilePicture {
                id: picture
                objectName: "profilePicture"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 120; height: 120
                address: controller.pictureUrl
            }
            PlainLabel {
                objectName: "profileName"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: controller.fullName
                font.pixelSize: 22
                font.bold: true
                color: Theme.onBackground
                wrapMode: Text.Wrap
            }
            PlainLabel {
                objectName: "profileEmail"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: controller.email
                font.pixelSize: 15
                color: Theme.onBackground
                wrapMode: Text.Wrap
            }
            QrCode {
                objectName: "profileQrCode"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 168; height: 168
                text: controller.qrText
                Accessible.role: Accessible.Graphic
                Accessible.name: qsTr("QR code of your user id")
            }
            ProfileListItem {
                objectName: "editProfileRow"
                width: parent.width
                glyph: "\u270E"
                title: qsTr("Edit Your Profile")
                onPressedRow: { picture.launch(); controller.editProfile() }
            }
            ProfileListItem {
                objectName: "supportTicketsRow"
                width: parent.width
                glyph: "\u260E"
                title: controller.supportTicketsLabel
                onPressedRow: controller.openSupportTickets()
            }
            // An empty stand-in keeps the place of the row until the address is known.
            Item {
                width: parent.width
                height: privacyRow.visible ? privacyRow.height : 0
                ProfileListItem {
                    id: privacyRow
                    objectName: "privacyPolicyRow"
                    width: parent.width
                    visible: controller.showPrivacyPolicy
                    glyph: "\u2696"
                    title: qsTr("Privacy Policy")
                    onPressedRow: controller.openPrivacyPolicy()
                }
            }
            ProfileListItem {
                objectName: "settingsRow"
                width: parent.width
                glyph: "\u2699"
                title: qsTr("Settings")
                onPressedRow: controller.openSettings()
            }
            ProfileListItem {
                objectName: "logoutRow"
                width: parent.width
                glyph: "\u21E5"
                title: qsTr("Logout")
                showChevron: false
                onPressedRow: {
                    const warning = controller.signOutWarning()
                    if (warning === "") {
                        controller.logout()
                    } else {
                        signOutConfirm.text = warning
                        signOutConfirm.open()
                    }
                }
            }
            // After "Logout", so the rows above keep their places.
            ProfileListItem {
                objectName: "downloadsRow"
                width: parent.width
                glyph: "\u2B07"
                title: qsTr("Downloads")
                onPressedRow: controller.openDownloads()
            }
        }
    }

    SignOutConfirmation {
        id: signOutConfirm
        onAccepted: controller.logout()
    }
}
