import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillbrook

// One device: a divider, the platform icon, the name in bold over model and brand, and "Reset"
// (a spinner while any reset runs).
Column {
    id: item
    property string deviceName
    property string details
    property int iconKind: DeviceIconKind.Monitor
    property bool resetting: false
    signal resetClicked()
    objectName: "DeviceListItem"

    Rectangle { width: item.width; height: 1; color: Theme.outlineVariant; opacity: 0.4 }
    RowLayout {
        width: item.width
        height: 72
        spacing: 16
        DeviceIcon {
            objectName: "deviceIcon"
            Layout.leftMargin: 16
            kind: item.iconKind
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            PlainLabel {
                objectName: "deviceName"
                Layout.fillWidth: true
                text: item.deviceName
                font.bold: true
                elide: Text.ElideRight
                Accessible.name: text
            }
            PlainLabel {
                objectName: "deviceDetails"
                Layout.fillWidth: true
                text: item.details
                opacity: 0.75
                elide: Text.ElideRight
                Accessible.name: text
            }
        }
        BusyIndicator {
            objectName: "resetProgress"
            Layout.rightMargin: 16
            Layout.preferredWidth: 40; Layout.preferredHeight: 40
            visible: item.resetting
            running: visible
            Accessible.name: qsTr("Processing")
        }
        Button {
            id: resetButton
            objectName: "resetButton"
            Layout.rightMargin: 16
            visible: !item.resetting
            text: qsTr("Reset")
            onClicked: item.resetClicked()
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.description: item.deviceName
            Accessible.onPressAction: clicked()
        }
    }
}
