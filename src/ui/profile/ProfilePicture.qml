import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Quillbrook

// The round profile picture: the picture at `address`, else the app's own picture. Both
// profile screens tag it "user_profile_pic": launch() before leaving a screen, and the picture
// of the screen shown next flies in from where this one was.
Item {
    id: picture
    property string address
    readonly property string heroTag: "user_profile_pic"
    implicitWidth: 120
    implicitHeight: 120
    Accessible.role: Accessible.Graphic
    Accessible.name: qsTr("Profile picture")

    function launch() {
        HeroFlights.launch(heroTag, picture.mapToItem(null, 0, 0, width, height), picture)
    }
    function flyFrom(from) {
        var here = picture.mapToItem(null, 0, 0, width, height)
        if (from.width <= 0 || here.width <= 0)
            return
        flightScale.xScale = flightScale.yScale = from.width / here.width
        flightMove.x = from.x + from.width / 2 - (here.x + here.width / 2)
        flightMove.y = from.y + from.height / 2 - (here.y + here.height / 2)
        flight.restart()
    }
    transform: [
        Scale { id: flightScale; origin.x: picture.width / 2; origin.y: picture.height / 2 },
        Translate { id: flightMove }
    ]
    ParallelAnimation {
        id: flight
        NumberAnimation { target: flightMove; properties: "x,y"; to: 0; duration: 300; easing.type: Easing.InOutCubic }
        NumberAnimation { target: flightScale; properties: "xScale,yScale"; to: 1; duration: 300; easing.type: Easing.InOutCubic }
    }
    Connections {
        target: HeroFlights
        // Back to a covered screen: its picture is there already and hears the flight.
        function onLaunched(tag, from, sender) {
            if (tag !== picture.heroTag || sender === picture || picture.width <= 0)
                return
            HeroFlights.takePending(tag)
            picture.flyFrom(from)
        }
    }
    // A screen being opened: its picture takes the flight once it is laid out.
    // qmllint disable
    Component.onCompleted: Qt.callLater(function() {
        var from = HeroFlights.takePending(picture.heroTag)
        if (from.width > 0)
            picture.flyFrom(from)
    })
    // qmllint enable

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
