import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Dialogs
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import QtMultimedia
import Quillbrook

// The edit profile screen: the picture with its upload button, the seven boxes in one column
// (mobile widths) or two, and "Update" / "Cancel".
ScreenScaffold {
    id: screen
    objectName: "EditProfilePage"
    property alias controller: controller
    readonly property bool mobile: screen.width < Breakpoints.tabletWidth
    title: qsTr("Edit Profile")
    fullWidth: true
    roundedAppBar: true
    appBar.centredTitle: true
    appBar.rowHeight: 56

    EditProfileController {
        id: controller
        onFilled: screen.fill()
    }
    Component.onCompleted: controller.start()

    function fill() {
        firstNameBox.setText(controller.fieldText("firstName"))
        lastNameBox.setText(controller.fieldText("lastName"))
        usernameBox.setText(controller.fieldText("username"))
        emailBox.setText(controller.fieldText("email"))
        phoneBox.phoneRegion = controller.phoneRegion
        phoneBox.setText(controller.fieldText("phone"))
        cityBox.setText(controller.fieldText("city"))
        countryBox.setText(controller.fieldText("countryCode"))
    }

    Loading {
        objectName: "editLoading"
        anchors.fill: parent
        visible: !controller.hasUser
    }

    ScrollView {
        id: scroll
        KeepFocusInView { flickable: scroll.contentItem as Flickable }
        objectName: "editForm"
        anchors.fill: parent
        visible: controller.hasUser
        contentWidth: availableWidth

        Column {
            id: column
            width: Math.min(1100, scroll.availableWidth - 32)
            x: (scroll.availableWidth - width) / 2
            topPadding: 24
            bottomPadding: 24
            spacing: 20

            Item {
                id: pictureBlock
                anchors.horizontalCenter: parent.horizontalCenter
                width: 140; height: 140
                ProfilePicture {
                    id: editPicture
                    objectName: "editProfilePicture"
                    anchors.fill: parent
                    address: controller.pictureUrl
                }
                Rectangle {
                    objectName: "uploadOverlay"
                    anchors.fill: parent
                    radius: width / 2
                    color: Theme.scrimStrong
                    visible: controller.uploading
                    BusyIndicator {
                        anchors.centerIn: parent
                        running: parent.visible
                        Accessible.name: qsTr("Uploading")
                    }
                }
                RoundButton {
                    id: uploadButton
                    objectName: "uploadButton"
                    visible: !controller.busy
                    anchors { right: parent.right; bottom: parent.bottom }
                    width: 44; height: 44
                    text: "\uD83D\uDCF7"
                    highlighted: true
                    Material.accent: Theme.secondaryFill
                    onClicked: pickSheet.open()
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr("Change profile picture")
                    Accessible.onPressAction: clicked()
                }
            }

            Grid {
                id: grid
                objectName: "fieldGrid"
                width: parent.width
                columns: screen.mobile ? 1 : 2
                columnSpacing: 16
                rowSpacing: 12
                readonly property real cellWidth: (width - columnSpacing * (columns - 1)) / columns
                // Eight times as wide as high, but never too low for a label and its box.
                readonly property real cellHeight: Math.max(64, cellWidth / 8)

                ProfileEditTextbox {
                    id: firstNameBox
                    objectName: "firstNameBox"
                    width: grid.cellWidth; height: grid.cellHeight
                    icon: "\uD83D\uDC64"
                    label: qsTr("First Name")
                    hint: qsTr("Enter First Name")
                    onEdited: function(value) { controller.edit("firstName", value) }
                }
                ProfileEditTextbox {
                    id: lastNameBox
                    objectName: "lastNameBox"
                    width: grid.cellWidth; height: grid.cellHeight
                    icon: "\uD83D\uDC64"
                    label: qsTr("Last Name")
                    hint: qsTr("Enter Last Name")
                    onEdited: function(value) { controller.edit("lastName", value) }
                }
                ProfileEditTextbox {
                    id: usernameBox
                    objectName: "usernameBox"
                    width: grid.cellWidth; height: grid.cellHeight
                    icon: "@"
                    label: qsTr("Username")
                    hint: qsTr("Enter Username")
                    onEdited: function(value) { controller.edit("username", value) }
                }
                ProfileEditTextbox {
                    id: emailBox
                    objectName: "emailBox"
                    width: grid.cellWidth; height: grid.cellHeight
                    icon: "\u2709"
                    label: qsTr("Email")
                    hint: qsTr("Enter Email")
                    disabled: true
                }
                ProfileEditTextbox {
                    id: phoneBox
                    objectName: "phoneBox"
                    width: grid.cellWidth; height: grid.cellHeight
                    icon: "\u260E"
                    label: qsTr("Phone Number")
                    hint: qsTr("Enter Phone Number")
                    isPhone: true
                    onEdited: function(value) { controller.edit("mobile", value) }
                }
                ProfileEditTextbox {
                    id: cityBox
                    objectName: "cityBox"
                    width: grid.cellWidth; height: grid.cellHeight
                    icon: "\uD83C\uDFD9"
                    label: qsTr("City")
                    hint: qsTr("Enter City")
                    onEdited: function(value) { controller.edit("city", value) }
                }
                ProfileEditTextbox {
                    id: countryBox
                    objectName: "countryBox"
                    width: grid.cellWidth; height: grid.cellHeight
                    icon: "\uD83D\uDCCD"
                    label: qsTr("Country")
                    hint: qsTr("Enter Country")
                    isCountry: true
                    onEdited: function(value) { controller.edit("countryCode", value) }
                }
            }

            Item {
                width: parent.width
                height: 48
                BusyIndicator {
                    objectName: "savingSpinner"
                    anchors.centerIn: parent
                    visible: controller.busy
                    running: visible
                    Accessible.name: qsTr("Saving")
                }
                Row {
                    anchors.centerIn: parent
                    spacing: 16
                    visible: !controller.busy
                    PrimaryButton {
                        objectName: "updateButton"
                        text: qsTr("Update")
                        enabled: !controller.busy
                        onClicked: controller.submit()
                    }
                    Button {
                        objectName: "cancelButton"
                        text: qsTr("Cancel")
                        enabled: !controller.busy
                        onClicked: { editPicture.launch(); controller.cancel() }
                        Accessible.role: Accessible.Button
                        Accessible.name: text
                        Accessible.onPressAction: clicked()
                    }
                }
            }
        }
    }

    // The image-picking sheet, the screen behind it blurred.
    Popup {
        id: pickSheet
        objectName: "imagePickingSheet"
        parent: Overlay.overlay
        modal: true
        focus: true
        width: parent ? Math.min(parent.width, 560) : 400
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? parent.height - height : 0
        padding: 16
        background: Rectangle { color: Theme.surface; radius: 16 }
        Overlay.modal: Item {
            FastBlur {
                anchors.fill: parent
                radius: 32
                // qmllint disable unqualified
                source: ShaderEffectSource { sourceItem: screen; live: false }
                // qmllint enable unqualified
            }
            Rectangle { anchors.fill: parent; color: Theme.scrim }
        }

        ColumnLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 4
            Label {
                text: qsTr("Pick Image From")
                font.pixelSize: 18
                font.bold: true
                color: Theme.onSurface
                Layout.bottomMargin: 8
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            FocusableItemDelegate {
                objectName: "fromCamera"
                Layout.fillWidth: true
                focus: true
                text: "\uD83D\uDCF7  " + qsTr("From Camera")
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("From Camera")
                Accessible.onPressAction: clicked()
                onClicked: { pickSheet.close(); screen.takePictureFromCamera() }
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: Theme.outlineVariant }
            FocusableItemDelegate {
                objectName: "fromGallery"
                Layout.fillWidth: true
                text: "\uD83D\uDDBC  " + qsTr("From Gallery")
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("From Gallery")
                Accessible.onPressAction: clicked()
                onClicked: { pickSheet.close(); screen.takePictureFromGallery() }
            }
        }
    }

    function takePictureFromGallery() { galleryDialog.open() }
    // Made when the camera is asked for, so the media stack loads with this screen, not the app.
    Component { id: mediaDevices; MediaDevices {} }
    function takePictureFromCamera() {
        // The capture session is only built where there is a camera to open.
        const devices = mediaDevices.createObject(screen) as MediaDevices
        const found = devices.videoInputs.length > 0
        devices.destroy()
        if (!found) {
            controller.cameraUnavailable()
            return
        }
        camera.active = true
        // qmllint disable
        camera.item.start(controller.cameraPhotoPath()) // the loaded camera page
        // qmllint enable
    }

    // The gallery on desktop: a file dialog of pictures.
    FileDialog {
        id: galleryDialog
        objectName: "galleryDialog"
        title: qsTr("Pick Image From")
        nameFilters: [qsTr("Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp)")]
        onAccepted: controller.uploadImageAndSave("" + selectedFile)
        onRejected: controller.uploadImageAndSave("")
    }
    // The media stack loads only when the camera is asked for.
    Loader {
        id: camera
        active: false
        source: "CameraCapture.qml"
        Connections {
            target: camera.item
            function onCaptured(path) { controller.uploadImageAndSave(path) }
            function onCancelled() { controller.uploadImageAndSave("") }
        }
    }
}
