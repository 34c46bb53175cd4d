import QtQuick
import QtQuick.Controls
import Quillbrook

// The web views are Loader components that reach the screen's ids (see CourseDetail.qml), and
// the loaded view is typed only at run time; qmllint 6.4 can follow neither, so the lines that
// do either carry their own suppression.

// The privacy policy page in a web view: the desktop view (set up at once, loaded when the
// address is known) on Windows and Linux, the embedded view elsewhere.
ViewerPage {
    id: screen
    objectName: "PrivacyPolicy"
    title: qsTr("Privacy Policy")
    roundedAppBar: true
    logoOnDesktop: true
    loading: webView.item ? webView.item.loading : false // qmllint disable type
    property alias controller: controller
    readonly property Item view: webView.item // qmllint disable type

    PrivacyPolicyController { id: controller }
    Component.onCompleted: controller.start()

    Loader {
        id: webView
        anchors.fill: parent
        visible: !controller.showSpinner
        active: controller.desktopView || !controller.showSpinner
        sourceComponent: controller.desktopView ? desktopView : embeddedView
    }
    Loading {
        objectName: "privacySpinner"
        anchors.fill: parent
        visible: controller.showSpinner
    }

    Component {
        id: desktopView
        GuardedWebView {
            id: desktopWeb
            objectName: "privacyWebView"
            backgroundColor: Theme.background
            // Pop-up windows are denied: a request nobody opens is dropped.
            onNewWindowRequested: function(request) {}
            Component.onCompleted: controller.viewReady() // qmllint disable unqualified
            Connections {
                target: controller // qmllint disable unqualified
                function onChanged() {
                    if (controller.desktopAddress !== "" && desktopWeb.address.toString() === "") // qmllint disable unqualified
                        desktopWeb.address = controller.desktopAddress
                }
            }
            Accessible.name: qsTr("Privacy Policy")
        }
    }
    Component {
        id: embeddedView
        GuardedWebView {
            objectName: "privacyWebView"
            address: controller.address // qmllint disable unqualified
            settings.javascriptEnabled: true
            settings.playbackRequiresUserGesture: true
            Accessible.name: qsTr("Privacy Policy")
        }
    }
}
