import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quillbrook

// Its delegates reach the screen's ids, and its views create them in contexts of their own, so
// the components cannot be bound (`pragma ComponentBehavior: Bound`); qmllint 6.4 cannot follow
// ids across that boundary: the lines that do lie between a qmllint disable/enable pair.

// The signed-in frame: courses, reminders and profile, with the course tabs under the app bar.
ScreenScaffold {
    id: page
    property var argument
    objectName: "MyCourses"
    fullWidth: true

    readonly property int kind: Breakpoints.kindFor(width)
    readonly property bool desktop: kind === Breakpoints.Desktop

    MyCoursesController { id: controller }
    // Built ahead of its route (Navigator.prepare), the page waits hidden with the cached list the
    // store has just read, and starts its work (the requests) once the stack shows it.
    Component.onCompleted: visible ? controller.start() : controller.prepare()
    onVisibleChanged: if (visible) controller.start()

    title: controller.title
    showBack: false
    roundedAppBar: true
    logoOnDesktop: true
    appBar.objectName: "appBar"
    appBar.names: "appBar"
    appBar.centredTitle: true
    appBar.logoAtStart: true
    appBar.rowHeight: 56
    appBar.actionsMargin: 12

    actions: Row {
        id: userMenu
        objectName: "userMenu"
        visible: page.desktop
        spacing: 8
        TextLogoWidget {
            anchors.verticalCenter: parent.verticalCenter
            width: 32; height: 32; radius: 16
            text: controller.userFirstName
            tileColor: Theme.onPrimary
            textColor: Theme.primary
        }
        PlainLabel {
            objectName: "userName"
            anchors.verticalCenter: parent.verticalCenter
            text: controller.userFullName
            font.bold: true
            color: Theme.onPrimary
        }
        ToolButton {
            id: menuButton
            objectName: "userMenuButton"
            anchors.verticalCenter: parent.verticalCenter
            text: "\u25BE"
            Material.foreground: Theme.onPrimary
            Accessible.role: Accessible.ButtonMenu
            Accessible.name: qsTr("User menu")
            Accessible.onPressAction: userActions.open()
            onClicked: userActions.open()
            Menu {
                id: userActions
                y: menuButton.height
                // The window's background, not the bar's.
                Material.background: Theme.background
                MenuItem {
                    objectName: "downloadsItem"
                    text: qsTr("Downloads")
                    leftPadding: 44
                    Accessible.role: Accessible.MenuItem
                    Accessible.name: text
                    Accessible.onPressAction: triggered()
                    onTriggered: controller.openDownloads()
                    Label { text: "\u2B07"; x: 16; anchors.verticalCenter: parent.verticalCenter; Accessible.ignored: true }
                }
                MenuItem {
                    objectName: "logoutItem"
                    text: qsTr("Logout")
                    leftPadding: 44
                    Accessible.role: Accessible.MenuItem
                    Accessible.name: text
                    Accessible.onPressAction: triggered()
                    onTriggered: {
                        const warning = controller.signOutWarning()
                        if (warning === "") {
                            controller.logout()
                        } else {
                            signOutConfirm.text = warning
                            signOutConfirm.open()
                        }
                    }
                    CourseIcon { kind: CourseIconKind.Logout; size: 20; x: 14; anchors.verticalCenter: parent.verticalCenter }
                }
            }
        }
    }
    appBarBelow: TabBar {
        id: tabBar
        objectName: "courseTabBar"
        visible: controller.selectedNavIndex === 0
        width: parent.width
        currentIndex: controller.selectedCourseTab
        onCurrentIndexChanged: controller.selectCourseTab(currentIndex)
        Material.accent: Theme.onPrimary
        background: Item {}
        // Fixed buttons: relabelling must not rebuild them and move the selection.
        component CourseTab: TabButton {
            Material.foreground: Theme.onPrimary
            font.capitalization: Font.MixedCase
            Accessible.role: Accessible.PageTab
            Accessible.name: text
            Accessible.onPressAction: clicked()
        }
        CourseTab { objectName: "courseTab0"; text: controller.tabLabels[0] }
        CourseTab { objectName: "courseTab1"; text: controller.tabLabels[1] }
        CourseTab { objectName: "courseTab2"; text: controller.tabLabels[2] }
    }

    footer: Rectangle {
        objectName: "bottomNavigation"
        visible: !page.desktop
        implicitHeight: visible ? 64 : 0
        color: Theme.surface
        Rectangle { anchors { left: parent.left; right: parent.right; top: parent.top } height: 1; color: Theme.outlineVariant; opacity: 0.4 }
        RowLayout {
            anchors.fill: parent
            spacing: 0
            Repeater {
                model: [{ label: qsTr("My Courses"), icon: CourseIconKind.Play }, { label: qsTr("Reminders"), icon: CourseIconKind.Calendar },
                        { label: qsTr("Profile"), icon: CourseIconKind.Person }]
                FocusableItemDelegate {
                    id: navItem
                    required property int index
                    required property var modelData
                    objectName: "bottomNavItem" + index
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    // qmllint disable unqualified
                    readonly property bool selected: controller.selectedNavIndex === index
                    Accessible.role: Accessible.PageTab
                    Accessible.name: modelData.label
                    Accessible.onPressAction: clicked()
                    onClicked: controller.tabNavigationChange(index)
                    // qmllint enable unqualified
                    contentItem: Column {
                        spacing: 2
                        NavigationPill {
                            objectName: "navPill"
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 56; height: 30
                            selected: navItem.selected
                            icon: navItem.modelData.icon
                            iconSize: 24
                        }
                        Label {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: navItem.modelData.label
                            font.pixelSize: 12
                            font.bold: navItem.selected
                            color: Theme.onSurface
                        }
                    }
                }
            }
        }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            id: rail
            objectName: "navigationRail"
            visible: page.desktop
            Layout.fillHeight: true
            Layout.preferredWidth: 72
            Layout.minimumWidth: 72
            color: Theme.surface
            Column {
                anchors { top: parent.top; topMargin: 12; left: parent.left; right: parent.right }
                spacing: 12
                Repeater {
                    model: [{ label: qsTr("My\nCourses"), icon: CourseIconKind.Play }, { label: qsTr("Reminders"), icon: CourseIconKind.Calendar },
                            { label: qsTr("Profile"), icon: CourseIconKind.Person }]
                    FocusableItemDelegate {
                        id: railItem
                        required property int index
                        required property var modelData
                        objectName: "railItem" + index
                        // qmllint disable unqualified
                        width: rail.width
                        readonly property bool selected: controller.selectedNavIndex === index
                        Accessible.role: Accessible.PageTab
                        Accessible.name: modelData.label.replace("\n", " ")
                        Accessible.onPressAction: clicked()
                        onClicked: controller.tabNavigationChange(index)
                        // qmllint enable unqualified
                        contentItem: Column {
                            spacing: 4
                            NavigationPill {
                                objectName: "navPill"
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 56; height: 40
                                selected: railItem.selected
                                icon: railItem.modelData.icon
                                iconSize: 35
                            }
                            Label {
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                text: railItem.modelData.label
                                font.pixelSize: 12
                                font.bold: railItem.selected
                                color: Theme.onSurface
                            }
                        }
                    }
                }
            }
        }

        Item {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                objectName: "authProgress"
                anchors.centerIn: parent
                visible: !controller.authenticated
                running: visible
                Accessible.name: qsTr("Loading")
            }

            Item {
                id: destination
                visible: controller.authenticated
                anchors { top: parent.top; bottom: parent.bottom; horizontalCenter: parent.horizontalCenter }
                width: Math.min(Breakpoints.maxContentWidth, body.width)

                Loader {
                    anchors.fill: parent
                    active: controller.selectedNavIndex !== 2
                    sourceComponent: controller.selectedNavIndex === 0 ? courseArea : remindersPage
                }
                // By address rather than as a component of this file: the profile page's picture
                // effects (and the shader compiler behind them) load only when it is opened.
                Loader {
                    anchors.fill: parent
                    active: controller.selectedNavIndex === 2
                    source: "qrc:/qt/qml/Quillbrook/profile/ProfilePage.qml"
                }
            }
        }
    }

    Component {
        id: remindersPage
        UpcomingContentUI { showHeading: page.desktop } // qmllint disable unqualified
    }

    Component {
        id: courseArea
        StateView {
            id: area
            objectName: "courseArea"
            names: "courses"
            readonly property int layoutKind: Breakpoints.kindFor(width)
            // qmllint disable unqualified
            loadState: controller.loadState
            emptyText: controller.emptyTabText
            onRetry: controller.reloadCourses()

            OfflineBanner {
                id: offlineBanner
                width: parent.width
                visible: controller.offline
                text: controller.offlineText
                onRetry: controller.reloadCourses()
            }

            // Made with the first list and kept while a list is held (hidden through a reload):
            // a new list then only renews the rows on screen.
            Loader {
                anchors.fill: parent
                anchors.topMargin: offlineBanner.visible ? offlineBanner.height : 0
                active: controller.hasCourses
                sourceComponent: area.layoutKind === Breakpoints.Mobile ? courseList : courseGrid
            }

            Component {
                id: card
                CourseListItem {
                    required property int index
                    required productVariantID
                    required productTitle
                    required productVariantTitle
                    required thumbnailPath
                    required hasRating
                    required rating
                    required expiryDate
                    required expiryLabel
                    required isExpired
                    horizontal: area.layoutKind === Breakpoints.Mobile
                    width: horizontal ? area.width - 16 : Math.floor(area.width / (area.layoutKind === Breakpoints.Desktop ? 4 : 2)) - 6
                    onClicked: {
                        if (controller.openCourse(index))
                            flyToHeader()
                    }
                }
            }

            Component {
                id: courseList
                ListView {
                    id: list
                    objectName: "courseList"
                    readonly property int columns: 1
                    readonly property bool pullToRefresh: true
                    clip: true
                    spacing: 6
                    topMargin: 8; bottomMargin: 8; leftMargin: 8; rightMargin: 8
                    boundsBehavior: Flickable.DragOverBounds
                    model: controller.courses
                    delegate: card
                    PullToRefresh { view: list; refreshing: controller.refreshing; onRefresh: controller.reloadCourses() }
                    // A tab reuses the delegates of the last one: start it from its first course.
                    Connections { target: controller.courses; function onTabChanged() { list.positionViewAtBeginning() } }
                }
            }

            Component {
                id: courseGrid
                ColumnLayout {
                    spacing: 0
                    Row {
                        objectName: "coursesHeading"
                        visible: area.layoutKind === Breakpoints.Desktop
                        Layout.margins: 16
                        spacing: 10
                        CourseIcon { kind: CourseIconKind.Book; size: 28; color: Theme.onBackground; anchors.verticalCenter: parent.verticalCenter }
                        Label {
                            text: qsTr("My Courses")
                            font.pixelSize: 22
                            font.bold: true
                            color: Theme.onBackground
                            Accessible.role: Accessible.Heading
                        }
                    }
                    GridView {
                        id: grid
                        objectName: "courseGrid"
                        readonly property int columns: area.layoutKind === Breakpoints.Desktop ? 4 : 2
                        // Desktop has no pull-to-refresh.
                        readonly property bool pullToRefresh: area.layoutKind !== Breakpoints.Desktop
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.margins: 3
                        clip: true
                        cellWidth: Math.floor(width / columns)
                        cellHeight: 270
                        boundsBehavior: pullToRefresh ? Flickable.DragOverBounds : Flickable.StopAtBounds
                        model: controller.courses
                        delegate: card
                        Connections { target: controller.courses; function onTabChanged() { grid.positionViewAtBeginning() } }
                        PullToRefresh {
                            view: grid
                            enabled: grid.pullToRefresh
                            refreshing: controller.refreshing
                            onRefresh: controller.reloadCourses()
                            // qmllint enable unqualified
                        }
                    }
                }
            }
        }
    }

    SignOutConfirmation {
        id: signOutConfirm
        onAccepted: controller.logout()
    }
}
