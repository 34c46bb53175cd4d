import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Quillbrook

// The round profile picture: the picture at `address`, else the app's own picture. Both
// profile screens tag it "user_profile_pic", the picture that moves between them.
Item {
    id: picture
    property string address
    readonly property string heroTag: "user_profile_pic"
    implicitWidth: 120
    implicitHeight: 120
    Accessible.role: Accessible.Graphic
    Accessible.name: "Profile picture"

    Image {
        id: image
        objectName: "profileImage"
        anchors.fill: parent
        source: picture.address !== "" ? ImageCache.source(picture.address)
                                       : "qrc:/qt/qml/Quillbrook/assets/images/profile-picture.png"
        sourceSize.width: width * 2
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        visible: false
    }
    Rectangle { id: disc; anchors.fill: parent; radius: width / 2; visible: false }
    OpacityMask { anchors.fill: parent; source: image; maskSource: disc }
}
