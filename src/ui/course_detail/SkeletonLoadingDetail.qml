pragma ComponentBehavior: Bound
import QtQuick
import Quillbrook

// Stands for the tab strip and the chapter list while the course or a tab loads.
ListView {
    id: skeleton
    objectName: "SkeletonLoadingDetail"
    interactive: false
    implicitHeight: contentHeight
    model: 1
    // No current item, so no highlight: the view would animate one to the row's width, redrawing
    // the window for seconds after the course has loaded and hidden the skeleton.
    currentIndex: -1
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("Loading")
    delegate: Column {
        width: skeleton.width
        spacing: 14
        topPadding: 16
        Item {
            width: parent.width; height: 32
            Row {
                spacing: 12
                Repeater { model: 3; ShimmerBox { width: 72; height: 32 } }
            }
            ShimmerBox { anchors.right: parent.right; width: 72; height: 32 }
        }
        Repeater {
            model: 6
            ShimmerBox { width: parent.width; height: 44 }
        }
    }
}
