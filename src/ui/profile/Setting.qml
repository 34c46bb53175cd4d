pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillbrook

// The settings screen: the dark theme switch, the reminders before live classes, keeping the app
// in the tray, and the app's version.
ScreenScaffold {
    id: screen
    objectName: "Setting"
    title: qsTr("Settings")
    roundedAppBar: true
    property alias controller: controller
    // The chosen reminder offsets, in minutes.
    readonly property var chosenOffsets: controller.reminderOffsets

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
        border.color: Theme.outlineVariant
        implicitHeight: 60
    }
    // A labelled switch in a row; its accessible name is its label.
    component SwitchRow: RowLayout {
        id: row
        property alias label: rowLabel.text
        property alias checked: rowSwitch.checked
        property alias control: rowSwitch
        signal switched(bool on)
        spacing: 14
        Label {
            id: rowLabel
            Layout.fillWidth: true
            font.pixelSize: 16
            color: Theme.onSurface
        }
        Switch {
            id: rowSwitch
            onToggled: row.switched(checked)
            Accessible.role: Accessible.CheckBox
            Accessible.name: rowLabel.text
            Accessible.checkable: true
            Accessible.checked: checked
            Accessible.onPressAction: { toggle(); toggled() }
        }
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
                objectName: "remindersHeading"
                Layout.topMargin: 12
                Layout.leftMargin: 16
                text: qsTr("Class Reminders")
            }
            Card {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                implicitHeight: reminderRows.implicitHeight + 16
                ColumnLayout {
                    id: reminderRows
                    anchors { fill: parent; leftMargin: 16; rightMargin: 8; topMargin: 8; bottomMargin: 8 }
                    spacing: 0
                    Label {
                        objectName: "remindersNone"
                        visible: screen.chosenOffsets.length === 0
                        Layout.fillWidth: true
                        text: qsTr("None")
                        font.pixelSize: 14
                        color: Theme.onSurface
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Repeater {
                        model: controller.reminderChoices
                        delegate: SwitchRow {
                            required property int modelData
                            objectName: "reminder" + modelData
                            Layout.fillWidth: true
                            label: qsTr("%1 minutes before").arg(modelData)
                            checked: screen.chosenOffsets.indexOf(modelData) >= 0
                            onSwitched: function(on) { controller.switchReminder(modelData, on) }
                        }
                    }
                }
            }

            Heading {
                objectName: "desktopHeading"
                visible: controller.trayChoice
                Layout.topMargin: 12
                Layout.leftMargin: 16
                text: qsTr("Desktop")
            }
            Card {
                visible: controller.trayChoice
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                SwitchRow {
                    objectName: "keepInTray"
                    anchors { fill: parent; leftMargin: 16; rightMargin: 8 }
                    label: qsTr("Keep running in the tray")
                    checked: controller.keepInTray
                    onSwitched: function(on) { controller.switchKeepInTray(on) }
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
