import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtMultimedia
import Quillbrook

// The lint of Qt 6.4 has no type for the player's 64-bit position and duration: the lines that
// read them carry their own suppression.

// The in-app stream player: the video with its controls (play/pause, seek bar, position and
// length, speed, full screen), the student's identity moving over the picture every 2 seconds,
// and a back button. Nothing plays until the student presses play. Keys: Space plays or pauses,
// Left and Right seek 10 seconds. The played ranges go to the content's logs address.
ScreenScaffold {
    id: screen
    objectName: "InAppVideoPlayer"
    fullWidth: true
    appBar.visible: false
    property string streamUrl
    property string watermarkText
    property var videoData: ({})
    readonly property alias player: player
    readonly property alias controller: controller
    // The loading indicator shows while the stream loads, and once playing until its first
    // frame (or while it stalls); a stream that cannot play shows the failure view instead.
    property bool hasFrame: false
    property bool streamFailed: false
    readonly property bool noStream: streamUrl === ""
    readonly property bool waiting: !streamFailed && !noStream
                                    && (player.mediaStatus === MediaPlayer.NoMedia
                                        || player.mediaStatus === MediaPlayer.LoadingMedia
                                        || player.mediaStatus === MediaPlayer.StalledMedia
                                        || (player.playbackState === MediaPlayer.PlayingState && !hasFrame))
    background: Rectangle { color: Theme.media }
    focus: true

    InAppVideoPlayerController {
        id: controller
        contentData: screen.videoData
    }

    function playerEvent() {
        controller.playerEvent(player.position, player.playbackRate, // qmllint disable type
                               player.playbackState === MediaPlayer.PlayingState)
    }
    function togglePlay() {
        if (player.playbackState === MediaPlayer.PlayingState)
            player.pause()
        else
            player.play()
    }
    function seekBy(ms) { player.position = Math.max(0, Math.min(player.duration, player.position + ms)) } // qmllint disable type
    function twoDigits(n) { return (n < 10 ? "0" : "") + n }
    function clock(ms) {
        const total = Math.floor(ms / 1000)
        const h = Math.floor(total / 3600), m = Math.floor((total % 3600) / 60), s = total % 60
        return (h > 0 ? h + ":" + twoDigits(m) : m) + ":" + twoDigits(s)
    }
    function retryStream() {
        streamFailed = false
        hasFrame = false
        player.source = ""
        player.source = Qt.binding(function() { return screen.streamUrl })
    }
    function leave() {
        DeviceServices.requestPortrait()
        Navigator.pop()
    }

    Keys.onSpacePressed: screen.togglePlay()
    Keys.onLeftPressed: screen.seekBy(-10000)
    Keys.onRightPressed: screen.seekBy(10000)
    Component.onDestruction: DeviceServices.requestPortrait()

    MediaPlayer {
        id: player
        objectName: "mediaPlayer"
        source: screen.streamUrl
        videoOutput: output
        onPositionChanged: screen.playerEvent()
        onPlaybackStateChanged: screen.playerEvent()
        onPlaybackRateChanged: screen.playerEvent()
        onMediaStatusChanged: {
            if (mediaStatus === MediaPlayer.EndOfMedia)
                controller.finished(duration, position) // qmllint disable type
            else if (mediaStatus === MediaPlayer.InvalidMedia)
                screen.streamFailed = true
        }
        onErrorOccurred: function(error, errorString) {
            console.debug("err", error) // the text can quote the stream address
            screen.streamFailed = true
        }
    }
    Connections {
        target: output.videoSink
        enabled: !screen.hasFrame
        function onVideoFrameChanged() { screen.hasFrame = true }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            id: picture
            Layout.fillWidth: true
            Layout.fillHeight: true
            VideoOutput {
                id: output
                anchors.fill: parent
                fillMode: VideoOutput.PreserveAspectFit
            }
            MouseArea {
                anchors.fill: parent
                onClicked: screen.togglePlay()
                Accessible.ignored: true
            }
            // The watermark: red at 40 %, jumping to a new place every 2 seconds.
            PlainLabel {
                id: watermark
                objectName: "watermark"
                text: screen.watermarkText
                color: Theme.watermark
                opacity: 0.4
                font.pixelSize: 16
                x: (controller.watermarkPosition.x + 1) / 2 * (picture.width - width)
                y: (controller.watermarkPosition.y + 1) / 2 * (picture.height - height)
                Accessible.ignored: true
            }
            Loading {
                objectName: "playerLoading"
                anchors.fill: parent
                visible: screen.waiting
            }
            FailureView {
                objectName: "playerError"
                anchors.fill: parent
                visible: screen.streamFailed || screen.noStream
                canRetry: !screen.noStream
                messageName: "playerErrorText"
                message: qsTr("This video could not be played.")
                onRetry: screen.retryStream()
            }
            Timer {
                objectName: "watermarkTimer"
                interval: 2000
                repeat: true
                triggeredOnStart: true
                running: true
                onTriggered: controller.moveWatermark()
            }
        }

        // The controls.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: controls.implicitHeight + 8
            color: Theme.mediaControls
            Material.theme: Material.Dark
            Material.foreground: Theme.onMedia
            RowLayout {
                id: controls
                anchors.fill: parent
                anchors.margins: 4
                spacing: 8
                ToolButton {
                    objectName: "playButton"
                    text: player.playbackState === MediaPlayer.PlayingState ? "\u23F8" : "\u25B6"
                    onClicked: screen.togglePlay()
                    Accessible.role: Accessible.Button
                    Accessible.name: player.playbackState === MediaPlayer.PlayingState ? qsTr("Pause") : qsTr("Play")
                    Accessible.onPressAction: clicked()
                }
                Label {
                    objectName: "positionText"
                    color: Theme.onMedia
                    text: screen.clock(player.position) + " / " + screen.clock(player.duration) // qmllint disable type
                }
                Slider {
                    objectName: "seekBar"
                    Layout.fillWidth: true
                    from: 0
                    to: Math.max(1, player.duration) // qmllint disable type
                    value: player.position // qmllint disable type
                    enabled: player.seekable
                    onMoved: player.position = value
                    Accessible.name: qsTr("Seek")
                }
                ComboBox {
                    objectName: "speedBox"
                    model: [0.5, 0.75, 1, 1.25, 1.5, 2]
                    displayText: currentValue + "\u00D7"
                    currentIndex: 2
                    implicitWidth: 96
                    onActivated: player.playbackRate = currentValue
                    Accessible.name: qsTr("Playback speed")
                    // Screen readers open the list the way Space does.
                    Accessible.onPressAction: popup.open()
                }
                ToolButton {
                    objectName: "fullScreenButton"
                    readonly property bool full: Window.window !== null && Window.window.visibility === Window.FullScreen
                    text: full ? "\u2199" : "\u2197"
                    onClicked: {
                        if (full)
                            Window.window.showNormal()
                        else
                            Window.window.showFullScreen()
                    }
                    Accessible.role: Accessible.Button
                    Accessible.name: full ? qsTr("Exit full screen") : qsTr("Full screen")
                    Accessible.onPressAction: clicked()
                }
            }
        }
    }

    // Back: a white box with a black arrow in the top-left corner.
    Rectangle {
        x: 8; y: 8
        width: 40; height: 40
        color: Theme.onMedia
        ToolButton {
            objectName: "playerBack"
            anchors.fill: parent
            text: "\u2190"
            font.pixelSize: 20
            Material.foreground: Theme.media
            onClicked: screen.leave()
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Back")
            Accessible.onPressAction: clicked()
        }
    }
}
