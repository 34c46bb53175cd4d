pragma ComponentBehavior: Bound
import QtQuick
import Quillbrook

// Three list rows without a picture, for a chapter that is still loading.
Column {
    id: skeleton
    objectName: "SkeletonLoadingContent"
    property bool sweeping: true
    spacing: 16
    padding: 12
    Accessible.role: Accessible.StaticText
    Accessible.name: qsTr("Loading")
    Repeater {
        model: 3
        Column {
            spacing: 8
            ShimmerBox { width: 240; height: 14; sweeping: skeleton.sweeping }
            ShimmerBox { width: 150; height: 10; sweeping: skeleton.sweeping }
        }
    }
}
