pragma ComponentBehavior: Bound
import QtQuick
import Quillbrook

// Six list rows with a leading square, two lines and a small trailing box.
Column {
    id: tiles
    objectName: "SkeletonLoadingListTile"
    spacing: 16
    padding: 12
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("Loading")
    Repeater {
        model: 6
        Item {
            width: tiles.width - 2 * tiles.padding; height: 48
            ShimmerBox { id: lead; width: 48; height: 48 }
            Column {
                anchors.left: lead.right; anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                ShimmerBox { width: 200; height: 14 }
                ShimmerBox { width: 120; height: 10 }
            }
            ShimmerBox { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; width: 24; height: 24 }
        }
    }
}
