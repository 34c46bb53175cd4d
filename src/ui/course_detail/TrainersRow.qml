pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Quillbrook

// Up to two overlapping round trainer pictures, a "+n" disc up to `total`, then the names.
Row {
    id: row
    objectName: "trainersRow"
    property string text
    property var pictures: [] // list of picture paths
    property int total: 0
    readonly property int shown: Math.min(2, pictures.length)
    spacing: 8

    Row {
        visible: row.total > 0
        spacing: -10
        anchors.verticalCenter: parent.verticalCenter
        Repeater {
            model: row.shown
            Item {
                id: slot
                required property int index
                width: 28; height: 28
                Image {
                    id: avatar
                    anchors.fill: parent
                    source: ImageCache.source(row.pictures[slot.index])
                    sourceSize.width: 56
                    sourceSize.height: 56
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    visible: false
                }
                Rectangle { id: disc; anchors.fill: parent; radius: width / 2; visible: false }
                OpacityMask { anchors.fill: parent; source: avatar; maskSource: disc }
                Rectangle { anchors.fill: parent; radius: width / 2; color: "transparent"; border.color: Theme.onScrim; border.width: 1.5 }
                Accessible.role: Accessible.Graphic
                Accessible.name: qsTr("Trainer picture")
            }
        }
        Rectangle {
            visible: row.total > row.shown
            width: 28; height: 28; radius: 14
            color: Theme.secondaryContainer
            border.color: Theme.onScrim; border.width: 1.5
            Label {
                anchors.centerIn: parent
                text: "+" + (row.total - row.shown)
                font.pixelSize: 11
                color: Theme.onSecondaryContainer
            }
        }
    }
    PlainLabel {
        objectName: "trainersText"
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, row.width - x)
        text: row.text
        color: Theme.onScrim
        font.pixelSize: 12
        elide: Text.ElideRight
    }
}
