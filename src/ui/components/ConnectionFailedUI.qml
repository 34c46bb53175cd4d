pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quillbrook

// Shown when the backend cannot be reached; "Retry" runs `retry`.
Item {
    id: view
    signal retry()
    objectName: "ConnectionFailedUI"

    Column {
        anchors.centerIn: parent
        spacing: 12
        // A crossed-out wireless mark.
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 96; height: 96
            Accessible.role: Accessible.Graphic
            Accessible.name: qsTr("No connection")
            Repeater {
                model: 3
                Rectangle {
                    required property int index
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 20 + index * 16
                    width: 84 - index * 28; height: width
                    radius: width / 2
                    color: "transparent"
                    border.width: 6
                    border.color: Theme.onSecondaryContainer
                    clip: true
                }
            }
            Rectangle {
                anchors.centerIn: parent
                width: 110; height: 7; radius: 3
                rotation: 45
                color: Theme.onSecondaryContainer
            }
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("NO CONNECTION")
            font.bold: true
            font.pixelSize: 20
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Check your network connectivity")
        }
        Button {
            objectName: "retryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Retry")
            highlighted: true
            Material.accent: Theme.secondaryFill
            onClicked: view.retry()
            Accessible.name: text
            Accessible.onPressAction: clicked()
        }
    }
}
