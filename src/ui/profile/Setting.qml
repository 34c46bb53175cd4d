import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillbrook

// The settings screen: the dark theme switch and the app's version.
ScreenScaffold {
    id: screen
    objectName: "Setting"
    title: qsTr("Settings")
    roundedAppBar: true
    property alias controller: controller

    SettingController { id: controller }
    Component.onCompleted: controller.start()

    component Heading: Label {
        font.pixelSize: 15
        font.bold: true
        color: Theme.onBackground
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    component Card: Rectangle {
        radius: 12
        color: Theme.surface
        border.color: Theme.outline
        implicitHeight: 60
    }

    ScrollView {
        id: scroll
        KeepFocusInView { flickable: scroll.contentItem as Flickable }
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: parent.width
            spacing: 10

            Heading {
                objectName: "themeHeading"
                Layout.topMargin: 20
                Layout.leftMargin: 16
                text: qsTr("Theme Settings")
            }
            Card {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                RowLayout {
                    anchors { fill: parent; leftMargin: 16; rightMargin: 8 }
                    spacing: 14
                    Label { text: "\u263E"; font.pixelSize: 22; color: Theme.onSurface; Accessible.ignored: true }
                    Label {
                        Layout.fillWidth: true
                        text: qsTr("Switch Dark Theme")
                        font.pixelSize: 16
                        color: Theme.onSurface
                    }
                    Switch {
                        id: darkSwitch
                        objectName: "darkThemeSwitch"
                        focus: true
                        checked: controller.darkTheme
                        onToggled: controller.switchDarkTheme(checked)
                        Accessible.role: Accessible.CheckBox
                        Accessible.name: qsTr("Switch Dark Theme")
                        Accessible.checkable: true
                        Accessible.checked: checked
                        Accessible.onPressAction: { toggle(); toggled() }
                    }
                }
            }

            Heading {
                objectName: "aboutHeading"
                visible: controller.packageKnown
                Layout.topMargin: 12
                Layout.leftMargin: 16
                text: controller.aboutTitle
            }
            Card {
                visible: controller.packageKnown
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                RowLayout {
                    anchors { fill: parent; leftMargin: 16; rightMargin: 16 }
                    Label {
                        Layout.fillWidth: true
                        text: qsTr("App Version")
                        font.pixelSize: 16
                        color: Theme.onSurface
                    }
                    Label {
                        objectName: "versionText"
                        text: controller.versionText
                        font.pixelSize: 16
                        color: Theme.onSurface
                    }
                }
            }
        }
    }
}
