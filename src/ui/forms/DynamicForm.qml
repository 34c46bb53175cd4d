import QtQuick
import QtQuick.Controls
import Quillbrook

// A form the backend asks for after sign-in. No way back: it is left through "Submit" or,
// when the form may be skipped, "Later".
ScreenScaffold {
    id: page
    property var argument
    property alias controller: form
    objectName: "DynamicForm"
    title: form.title
    showBack: false
    fullWidth: true
    focus: true
    // The system back action is refused.
    Keys.onBackPressed: function(event) { event.accepted = true }

    DynamicFormController {
        id: form
        argument: page.argument
    }
    Component.onCompleted: form.start()

    Loading {
        objectName: "formLoading"
        anchors.fill: parent
        visible: !form.hasUser
    }

    ScrollView {
        id: scroll
        KeepFocusInView { flickable: scroll.contentItem as Flickable }
        objectName: "formBody"
        anchors.fill: parent
        visible: form.hasUser
        contentWidth: availableWidth

        Column {
            width: Math.min(1100, scroll.availableWidth - 32)
            x: (scroll.availableWidth - width) / 2
            topPadding: 24
            bottomPadding: 24
            spacing: 16

            PlainLabel {
                objectName: "formDescription"
                visible: form.hasDescription
                width: parent.width
                text: form.description
                wrapMode: Text.WordWrap
                font.bold: true
                font.pixelSize: 16
                color: Theme.onBackground
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Loading {
                objectName: "fieldsLoading"
                visible: !form.hasFields
                width: parent.width
                height: 80
            }
            RegistrationExtraFieldGenerator {
                objectName: "fieldGenerator"
                visible: form.hasFields
                width: parent.width
                controller: form.fields
            }
            Row {
                objectName: "formButtons"
                visible: !form.submitting
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 16
                PrimaryButton {
                    objectName: "submitButton"
                    text: qsTr("Submit")
                    onClicked: form.submit()
                }
                Button {
                    objectName: "laterButton"
                    visible: !form.isRequired
                    text: qsTr("Later")
                    onClicked: form.later()
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                    Accessible.onPressAction: clicked()
                }
            }
            Loading {
                objectName: "submitLoading"
                visible: form.submitting
                width: parent.width
                height: 60
            }
        }
    }
}
