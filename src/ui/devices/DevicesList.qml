pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillbrook

// The devices of the account at its device limit; freeing one lets the student sign in.
ScreenScaffold {
    id: page
    property var argument
    objectName: "DevicesList"
    title: qsTr("Manage Devices")
    fullWidth: true

    DevicesListController {
        id: controller
        argument: page.argument
    }
    Component.onCompleted: controller.start()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "deviceLimitNotice"
            Layout.fillWidth: true
            Layout.margins: 12
            implicitHeight: noticeRow.implicitHeight + 24
            radius: 8
            color: Theme.errorContainer
            RowLayout {
                id: noticeRow
                anchors.fill: parent
                anchors.margins: 12
                spacing: 12
                Rectangle { // the error mark
                    Layout.alignment: Qt.AlignTop
                    width: 24; height: 24; radius: 12
                    color: Theme.error
                    Accessible.ignored: true
                    Text { anchors.centerIn: parent; text: "!"; color: Theme.onError; font.bold: true; font.pixelSize: 16 }
                }
                Label {
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    color: Theme.onErrorContainer
                    text: qsTr("You have reached your maximum number of devices limit. To access the portal, you must remove any of your existing device.")
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }

        StateView {
            id: area
            objectName: "deviceArea"
            loadState: controller.loadState
            onRetry: controller.retry()
            Layout.fillHeight: true
            Layout.preferredWidth: Math.min(page.width, 1100)
            Layout.maximumWidth: 1100
            Layout.alignment: Qt.AlignHCenter

            ListView {
                id: list
                objectName: "deviceList"
                anchors.fill: parent
                clip: true
                model: controller.devices
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Devices")
                ScrollBar.vertical: ScrollBar {}
                delegate: DeviceListItem {
                    required property int index
                    required deviceName
                    required details
                    required iconKind
                    width: list.width
                    resetting: controller.resetting
                    onResetClicked: controller.reset(index)
                }
            }
            loadingView: SkeletonLoadingListTile {
                anchors.left: parent.left
                anchors.right: parent.right
            }
            otherView: Column {
                objectName: "deviceError"
                anchors.centerIn: parent
                spacing: 12
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Some error occurred")
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Button {
                    objectName: "errorRetryButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Retry")
                    highlighted: true
                    Material.accent: Theme.secondaryFill
                    onClicked: controller.retry()
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                    Accessible.onPressAction: clicked()
                }
            }
        }
    }
}
