"""The FiringRange scene: the player with the weapon set, lanes with targets from 10 to 100 m,
crates, explosive barrels, pickups and a surface of every tag the shot resolver knows."""

WEAPON_LAYER = 8

# What each sound of the weapon set plays: the game's sound recipes in data/sounds; a sound
# with no fitting recipe stays silent.
SOUNDS = {'dry_click': 'empty_click', 'rifle_shot': 'rifle_shot', 'weapon_ready': None, 'rifle_reload': 'magazine_reload', 'bolt_cycle': 'bolt_cycle', 'bolt_open': 'bolt_cycle', 'cartridge_in': 'casing_stone', 'bolt_close': 'bolt_cycle', 'shotgun_shot': 'shotgun_blast', 'shotgun_pump': 'pump', 'shell_in': 'casing_stone', 'mg_shot': 'mg_burst', 'mg_reload': 'magazine_reload', 'pistol_shot': 'pistol_shot', 'pistol_reload': 'magazine_reload', 'rocket_launch': 'rocket_launch', 'rocket_reload': 'magazine_reload', 'swing_1': None, 'swing_2': None, 'melee_swing': None, 'grenade_throw': None, 'weapon_switch': 'ui_click'}


def SOUND(name):
    recipe = SOUNDS[name]
    return "sounds/" + recipe if recipe else None
PARTS = "meshes/weapons/parts/"
ANIM = "anim/weapons#"
IMPACTS = {f"impact{k}": f"weapons/impact_{v}" for k, v in {
    "normal": "normal", "concrete": "concrete", "wood": "wood", "blood": "blood", "water": "water",
    "metal": "metal", "glass": "glass", "melee": "melee", "nodecal": "nodecal"}.items()}


def layered(o, layer):
    """Sets the layer on an object and all its children."""
    o["layer"] = layer
    for c in o.get("children", []):
        layered(c, layer)
    return o


def source():
    return {"playOnAwake": False, "priority": 64}


def clips(prefix, names):
    return [ANIM + f"{prefix}_{n}" for n in names]


def write_scene(write, obj, renderer, ray_mask):
    def part(name, mesh, position=(0, 0, 0), rotation=None, scale=None, **kw):
        return obj(name, position=position, rotation=rotation, scale=scale, components=renderer(mesh), **kw)

    def flash(position, ident):
        return obj("Muzzle", id=ident, position=position, active=False, components={
            **renderer(PARTS + "muzzle_flash", materials=[{"color": "#ffd27a", "emission": 1}])},
            children=[{"prefab": "fx/muzzle_flash", "name": "Flash"}])

    def smoke(position, ident):
        return {"prefab": "fx/muzzle_smoke", "name": "Smoke", "id": ident, "position": list(position)}

    def point(name, ident, position, rotation=(0, 0, 0)):
        return obj(name, id=ident, position=position, rotation=rotation)

    def weapon(name, ident, component, fields, animation, model_children, extra_children=(), pose=None, scale=0.55):
        pose = pose or {}
        f = {
            "normalposition": pose.get("normal", [0.07, -0.075, 0.28]),
            "aimposition": pose.get("aim", [0, -0.032, 0.12]),
            "retractPos": pose.get("retract", [0.12, -0.3, 0.15]),
            "runposition": pose.get("run", [0.1, -0.1, 0.24]),
            "player": "#player", "recoilCamera": "#eye", "weaponcamera": "#weaponCamera",
            "meleeweapon": "#meleeHand", "grenadethrower": "#grenadeHand",
            "myAudioSource": "#" + ident, "readyAnim": animation[0], "hideAnim": animation[1],
        }
        f.update(fields)
        extra = list(extra_children)
        if "fireAudioSource" in f:
            f["fireAudioSource"] = "#" + ident + "Shot"
            extra.append(obj("Shot Source", id=ident + "Shot", components={"AudioSource": source()}))
        return obj(name, id=ident, active=False, position=f["normalposition"], components={
            "Animation": {"playAutomatically": False, "clips": animation},
            "AudioSource": source(), component: f},
            children=[obj("Model", scale=(scale, scale, scale), children=model_children)] + extra)

    hands_long = [part("Left Hand", PARTS + "hand", (-0.035, -0.03, 0.2), (-35, 30, 60)),
                  part("Right Hand", PARTS + "grip_hand", (0.0, -0.06, -0.12), (0, 0, 0))]

    kar98 = weapon(
        "Kar98", "kar98", "Kar98", {
            "fireAudioSource": "#kar98", "emptySound": SOUND("dry_click"), "fireSound": SOUND("rifle_shot"),
            "readySound": SOUND("weapon_ready"), "reloadSound": SOUND("rifle_reload"),
            "boltactionSound": SOUND("bolt_cycle"), "toReloadSound": SOUND("bolt_open"),
            "reloadOnceSound": SOUND("cartridge_in"), "reloadLastSound": SOUND("bolt_close"),
            "currentammo": 5, "ammo": 40, "damage": 80, "range": 300, "force": 300, "inaccuracy": 0.03,
            "spreadNormal": 0.03, "spreadAim": 0.0, "aimFOV": 18, "weaponaimFOV": 14, "rayfirer": "#rayOrigin",
            "fireAnim": ANIM + "kar98_fire", "boltactionAnim": ANIM + "kar98_bolt",
            "toReloadAnim": ANIM + "kar98_toreload", "reloadOnceAnim": ANIM + "kar98_reloadonce",
            "reloadLastAnim": ANIM + "kar98_reloadlast", "reloadAnim": ANIM + "kar98_reload",
            "shell": "weapons/casing", "shellPos": "#kar98Shell", "shellejectdelay": 0.3,
            "muzzle": "#kar98Muzzle", "muzzlesmoke": "#kar98Smoke", "clipShell": "#kar98Clip"},
        clips("kar98", ["ready", "hide", "fire", "bolt", "toreload", "reloadonce", "reloadlast", "reload"]),
        [part("Body", "meshes/weapons/springfield"),
         part("Scope", PARTS + "scope_tube", (0, 0.085, 0.05)),
         part("Bolt", PARTS + "bolt", (0.0, 0.035, -0.02)),
         part("Clip", PARTS + "stripper_clip", (0.0, 0.04, -0.03), id="kar98Clip"),
         *hands_long,
         flash((0, 0.033, 0.6), "kar98Muzzle"), smoke((0, 0.033, 0.6), "kar98Smoke"),
         point("Shell Point", "kar98Shell", (0.03, 0.05, 0.0), (0, 90, 0))],
        pose={"aim": [0, -0.047, -0.01]})

    springfield = weapon(
        "Springfield", "springfield", "springfield", {
            "fireAudioSource": "#springfield", "emptySound": SOUND("dry_click"), "fireSound": SOUND("rifle_shot"),
            "readySound": SOUND("weapon_ready"), "boltactionSound": SOUND("bolt_cycle"),
            "toReloadSound": SOUND("bolt_open"), "reloadOnceSound": SOUND("cartridge_in"),
            "reloadLastSound": SOUND("bolt_close"),
            "currentammo": 5, "ammo": 40, "damage": 100, "range": 400, "force": 300, "inaccuracy": 0.03,
            "spreadNormal": 0.04, "spreadAim": 0.004, "rayfirer": "#rayOrigin",
            "fireAnim": ANIM + "springfield_fire", "boltactionAnim": ANIM + "springfield_bolt",
            "toReloadAnim": ANIM + "springfield_toreload", "reloadOnceAnim": ANIM + "springfield_reloadonce",
            "reloadLastAnim": ANIM + "springfield_reloadlast",
            "shell": "weapons/casing", "shellPos": "#springfieldShell", "shellejectdelay": 0.3,
            "muzzle": "#springfieldMuzzle", "muzzlesmoke": "#springfieldSmoke"},
        clips("springfield", ["ready", "hide", "fire", "bolt", "toreload", "reloadonce", "reloadlast"]),
        [part("Body", "meshes/weapons/springfield"),
         part("Bolt", PARTS + "bolt", (0.0, 0.035, -0.02)),
         part("Front Sight", PARTS + "iron_sight", (0, 0.04, 0.57)),
         part("Rear Sight", PARTS + "rear_sight", (0, 0.045, 0.12)),
         part("Clip", PARTS + "stripper_clip", (0.0, 0.01, -0.03)),
         *hands_long,
         flash((0, 0.033, 0.6), "springfieldMuzzle"), smoke((0, 0.033, 0.6), "springfieldSmoke"),
         point("Shell Point", "springfieldShell", (0.03, 0.05, 0.0), (0, 90, 0))],
        pose={"aim": [0, -0.036, 0.13]})

    trenchgun = weapon(
        "Trench Gun", "trenchgun", "trenchgun", {
            "fireAudioSource": "#trenchgun", "emptySound": SOUND("dry_click"), "fireSound": SOUND("shotgun_shot"),
            "pumpSound": SOUND("shotgun_pump"), "readySound": SOUND("weapon_ready"),
            "reloadonceSound": SOUND("shell_in"), "reloadlast2Sound": SOUND("shotgun_pump"),
            "speed": 1, "currentammo": 6, "ammo": 30, "projectilecount": 8, "damage": 20, "range": 60,
            "force": 120, "spreadNormal": 0.06, "spreadAim": 0.045, "inaccuracy": 0.06, "rayfirer": "#rayOrigin",
            "fireAnim": ANIM + "trenchgun_fire", "pumpAnim": ANIM + "trenchgun_pump",
            "toreloadAnim": ANIM + "trenchgun_toreload", "reloadonceAnim": ANIM + "trenchgun_reloadonce",
            "reloadlastAnim": ANIM + "trenchgun_reloadlast", "reloadlast2Anim": ANIM + "trenchgun_reloadlast2",
            "shell": "weapons/shotshell", "shellPos": "#trenchgunShell", "shellejectdelay": 0.25,
            "muzzle": "#trenchgunMuzzle", "muzzlesmoke": "#trenchgunSmoke", "handshell": "#trenchgunHandShell"},
        clips("trenchgun", ["ready", "hide", "fire", "pump", "toreload", "reloadonce", "reloadlast",
                            "reloadlast2"]),
        [part("Body", "meshes/weapons/trenchgun"),
         part("Pump", PARTS + "pump", (0, 0.015, 0.3)),
         part("Front Sight", PARTS + "iron_sight", (0, 0.052, 0.58), scale=(0.6, 0.6, 0.6)),
         part("Left Hand", PARTS + "hand", (-0.03, -0.02, 0.3), (-35, 30, 60)),
         part("Right Hand", PARTS + "grip_hand", (0.0, -0.06, -0.12)),
         part("Hand Shell", PARTS + "shotshell", (0.0, -0.03, 0.08), (0, 0, 0), id="trenchgunHandShell",
              active=False),
         flash((0, 0.04, 0.6), "trenchgunMuzzle"), smoke((0, 0.04, 0.6), "trenchgunSmoke"),
         point("Shell Point", "trenchgunShell", (0.03, 0.05, 0.02), (0, 90, 0))],
        pose={"aim": [0, -0.048, 0.15]})

    belt = [part(f"Round {i}", PARTS + "belt_round", (-0.04 - 0.018 * i, 0.01 - 0.012 * i * i, 0.1),
                 (0, 0, 90 - 8 * i), id=f"mgBullet{i}") for i in range(1, 6)]
    mg42 = weapon(
        "MG42", "mg42", "MG42Shooter", {
            "fireAudioSource": "#mg42", "emptySound": SOUND("dry_click"), "fireSound": SOUND("mg_shot"),
            "readySound": SOUND("weapon_ready"), "reloadSound": SOUND("mg_reload"),
            "speed": 1, "currentammo": 50, "ammo": 250, "damage": 35, "range": 250, "force": 200,
            "inaccuracy": 0.025, "rayfirer": "#rayOrigin",
            "fireAnim": ANIM + "mg42_fire", "reloadAnim": ANIM + "mg42_reload", "reload2Anim": ANIM + "mg42_reload2",
            "shell": "weapons/casing", "shellPos": "#mg42Shell", "shellejectdelay": 0.02,
            "muzzle": "#mg42Muzzle", "muzzlesmoke": "#mg42Smoke",
            **{f"bullet{i}": f"#mgBullet{i}" for i in range(1, 6)}},
        clips("mg42", ["ready", "hide", "fire", "reload", "reload2"]),
        [part("Body", "meshes/weapons/mg42"),
         part("Cover", PARTS + "shield_window", (0, 0.062, 0.02), scale=(1.2, 0.25, 3)),
         part("Belt Box", PARTS + "belt_box", (-0.13, -0.09, 0.1)),
         part("Bipod Left", PARTS + "bipod_leg", (-0.03, 0.0, 0.62), (-25, 0, -18)),
         part("Bipod Right", PARTS + "bipod_leg", (0.03, 0.0, 0.62), (-25, 0, 18)),
         part("Front Sight", PARTS + "iron_sight", (0, 0.06, 0.6)),
         part("Rear Sight", PARTS + "rear_sight", (0, 0.065, 0.2)),
         *belt,
         part("Left Hand", PARTS + "hand", (-0.06, -0.05, 0.1), (-35, 30, 60)),
         part("Right Hand", PARTS + "grip_hand", (0.0, -0.07, -0.05)),
         flash((0, 0.025, 0.78), "mg42Muzzle"), smoke((0, 0.025, 0.78), "mg42Smoke"),
         point("Shell Point", "mg42Shell", (0.02, -0.03, 0.1), (90, 0, 0))],
        pose={"normal": [0.08, -0.075, 0.28], "aim": [0, -0.047, 0.17]})

    def pistol(side, x):
        s = "left" if side == "Left" else "right"
        return obj(side, id=f"akimboShot{side}", position=(x, 0, 0), components={"AudioSource": source()},
                   children=[
            part("Gun", "meshes/weapons/pistol"),
            part("Hand", PARTS + "grip_hand", (0, -0.03, -0.04)),
            flash((0, 0.04, 0.2), f"akimboMuzzle{side}"), smoke((0, 0.04, 0.2), f"akimboSmoke{side}"),
            point("Shell Point", f"akimboShell{side}", (0.02 if x > 0 else -0.02, 0.06, 0.06),
                  (0, 90 if x > 0 else -90, 0))])
    akimbo = weapon(
        "Twin Pistols", "akimbo", "akimboshooter", {
            "fireAudioSource1": "#akimboShotLeft", "fireAudioSource2": "#akimboShotRight", "emptySound": SOUND("dry_click"),
            "fireSound": SOUND("pistol_shot"), "readySound": SOUND("weapon_ready"),
            "reloadSound": SOUND("pistol_reload"),
            "speed": 1, "currentammo": 16, "ammo": 96, "damage": 30, "range": 120, "force": 150,
            "spreadNormal": 0.04, "spreadAim": 0.015, "rayfirer": "#rayOrigin",
            "fireAnim1": ANIM + "akimbo_fire1", "fireAnim2": ANIM + "akimbo_fire2", "reloadAnim": ANIM + "akimbo_reload",
            "shell": "weapons/casing", "shellPos1": "#akimboShellLeft", "shellPos2": "#akimboShellRight",
            "shellejectdelay": 0.02,
            "muzzleLeft": "#akimboMuzzleLeft", "muzzlesmokeleft": "#akimboSmokeLeft",
            "muzzleRight": "#akimboMuzzleRight", "muzzlesmokeright": "#akimboSmokeRight"},
        clips("akimbo", ["ready", "hide", "fire1", "fire2", "reload"]),
        [pistol("Left", -0.16), pistol("Right", 0.16)],
        pose={"normal": [0, -0.07, 0.3], "aim": [0, -0.055, 0.26], "run": [0, -0.1, 0.26]}, scale=0.5)

    panzershreck = weapon(
        "Panzerschreck", "panzershreck", "panzershreck", {
            "fireAudioSource": "#panzershreck", "emptySound": SOUND("dry_click"), "fireSound": SOUND("rocket_launch"),
            "readySound": SOUND("weapon_ready"), "reloadSound": SOUND("rocket_reload"),
            "currentammo": 1, "ammo": 8, "projectile": "weapons/rocket", "projectilePos": "#rocketPoint",
            "fireAnim": ANIM + "panzershreck_fire", "reloadAnim": ANIM + "panzershreck_reload",
            "muzzle": "#panzershreckMuzzle", "muzzlesmoke": "#panzershreckSmoke"},
        clips("panzershreck", ["ready", "hide", "fire", "reload"]),
        [part("Body", "meshes/weapons/panzerschreck"),
         part("Rocket", PARTS + "rocket_head", (0, 0.03, 0.6)),
         part("Shield Window", PARTS + "shield_window", (-0.09, 0.15, 0.244)),
         part("Left Hand", PARTS + "hand", (-0.04, -0.03, 0.25), (-35, 30, 60)),
         part("Right Hand", PARTS + "grip_hand", (0, -0.08, 0.05)),
         flash((0, 0.03, -0.46), "panzershreckMuzzle"),
         smoke((0, 0.03, 0.72), "panzershreckSmoke"),
         point("Rocket Point", "rocketPoint", (0, 0.03, 0.8))],
        pose={"normal": [0.2, -0.11, 0.25], "aim": [0.1, -0.125, 0.22], "run": [0.22, -0.14, 0.22]})

    spade = obj("Shovel", id="shovel", active=False, position=[0.11, -0.13, 0.28], components={
        "Animation": {"playAutomatically": False, "clips": clips("shovel", ["ready", "hide", "swing1", "swing2"])},
        "AudioSource": source(),
        "shovel": {
            "normalposition": [0.11, -0.13, 0.28], "retractPos": [0.15, -0.35, 0.15], "runposition": [0.13, -0.16, 0.25],
            "player": "#player", "myAudioSource": "#shovel", "fireAudioSource": "#shovel",
            "fireSounds": [c for c in (SOUND("swing_1"), SOUND("swing_2")) if c], "readySound": SOUND("weapon_ready"),
            "fireAnims": clips("shovel", ["swing1", "swing2"]), "readyAnim": ANIM + "shovel_ready",
            "hideAnim": ANIM + "shovel_hide", "rayfirer": "#rayOrigin", "grenadethrower": "#grenadeHand",
            "meleeweapon": "#meleeHand", "weaponcamera": "#weaponCamera"}},
        children=[obj("Model", scale=(0.6, 0.6, 0.6), children=[
            part("Spade", PARTS + "shovel", (0, 0, 0.05), (-35, 0, 10)),
            part("Hand", PARTS + "grip_hand", (0, -0.03, -0.13), (-35, 0, 10))])])

    melee_hand = obj("Melee Hand", id="meleeHand", active=False, components={"AudioSource": source(),
        "Animation": {"playAutomatically": False, "clip": ANIM + "melee_strike"},
        "meleeWeapon": {"attackSound": SOUND("melee_swing"), "myAudioSource": "#meleeHand",
                        "attackAnim": ANIM + "melee_strike", "rayfirer": "#rayOrigin", "firedelay": 0.2}},
        children=[obj("Model", position=(0.1, -0.25, 0.1), scale=(0.6, 0.6, 0.6), children=[
            part("Fist", PARTS + "grip_hand", (0, 0, 0), (-20, 0, 0))])])
    grenade_hand = obj("Grenade Hand", id="grenadeHand", active=False, position=(0.05, -0.02, 0.75), components={
        "AudioSource": source(),
        "Animation": {"playAutomatically": False, "clip": ANIM + "grenade_throw"},
        "thrower": {"throwforce": 320, "ejectdelay": 0.6, "projectile": "weapons/grenade",
                    "throwSound": SOUND("grenade_throw"), "myAudioSource": "#grenadeHand",
                    "throwAnim": ANIM + "grenade_throw", "player": "#player"}},
        children=[obj("Model", position=(0.1, -0.3, -0.1), scale=(0.6, 0.6, 0.6), children=[
            part("Hand", PARTS + "grip_hand", (0, 0, 0)),
            part("Grenade", PARTS + "stick_grenade", (0, 0.03, 0.02), (-80, 0, 0))])])

    weapons = [kar98, springfield, trenchgun, mg42, akimbo, panzershreck, spade]
    for w in weapons + [melee_hand, grenade_hand]:
        layered(w, WEAPON_LAYER)

    player = obj("playerController", id="player", tag="Player", layer=2, position=(0, 0, -2), components={
        "playercontroller": {"eye": "#eye", "recoilCamera": "#eye", "groundMask": ray_mask},
        "playerrotate": {"normalSens": 1.5, "aimSens": 0.6},
        "weaponselector": {"Weapons": ["#" + w["id"] for w in weapons], "selectInterval": 0.6,
                           "switchsound": SOUND("weapon_switch"), "myaudioSource": "#player",
                           "ammotext": "#ammoText", "grenadetext": "#grenadeText", "AIM": "#crosshair"},
        "AudioSource": source(),
        "CapsuleCollider": {"radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]},
        "Rigidbody": {"isKinematic": True}},
        children=[obj("Main Camera", id="eye", tag="MainCamera", layer=2, position=(0, 1.6, 0), components={
            "Camera": {"fieldOfView": 65, "nearClipPlane": 0.1, "farClipPlane": 400, "cullingMask": -257},
            "camerarotate": {"normalSens": 1.5, "aimSens": 0.6}, "AudioListener": {}},
            children=[
                obj("Weapon Camera", id="weaponCamera", layer=2, components={
                    "Camera": {"fieldOfView": 32, "nearClipPlane": 0.03, "farClipPlane": 5, "depth": 1,
                               "clearFlags": "DepthOnly", "cullingMask": 1 << WEAPON_LAYER}},
                    children=weapons + [melee_hand, grenade_hand]),
                obj("Ray Origin", id="rayOrigin", layer=2, components={
                    "raycastfire": {"mask": ray_mask, **IMPACTS}})])])

    scene = {"name": "FiringRange", "objects": [
        obj("Render Settings", components={"RenderSettings": {
            "ambientLight": "#6a6e74", "skyColor": "#5a86c0", "horizonColor": "#d8dcd4", "groundColor": "#6a604c",
            "fog": True, "fogColor": "#d0d5d0", "fogMode": "Linear", "fogStartDistance": 60,
            "fogEndDistance": 260}}),
        obj("Sun", rotation=(42, -30, 0), components={"Light": {"color": "#fff0d6", "intensity": 1.25}}),
        hud(obj),
        player,
        *environment(obj, renderer),
    ]}
    write("scenes/FiringRange.json", scene)


def block(obj, renderer, name, position, size, color, tag=None, rotation=None, mesh="box"):
    """A solid: the collider's object keeps unit scale, so marks left on it keep their shape."""
    o = obj(name, position=position, rotation=rotation, components={"BoxCollider": {"size": list(size)}},
            children=[obj("Visual", scale=size, components=renderer(mesh, materials=[{"color": color}]))])
    if tag:
        o["tag"] = tag
    return o


def environment(obj, renderer):
    out = [
        block(obj, renderer, "Ground", (0, -0.5, 50), (80, 1, 150), "#7b7156"),
        block(obj, renderer, "Firing Line", (0, 0.01, 1.0), (30, 0.04, 1.2), "#a09a8a", tag="concrete"),
        block(obj, renderer, "Back Berm", (0, 3, 112), (80, 8, 4), "#6e6246", rotation=(-12, 0, 0)),
        block(obj, renderer, "Left Wall", (-16, 1.5, 40), (0.6, 3, 80), "#9a968c", tag="concrete"),
        block(obj, renderer, "Right Berm", (16, 1.0, 40), (1.5, 2, 80), "#8a7f60", tag="nodecal"),
        block(obj, renderer, "Rear Wall", (0, 1.5, -6), (32, 3, 0.6), "#9a968c", tag="concrete"),
    ]
    # Lanes: a wooden fence between neighbours, a target board on a post at each distance.
    lanes = [-10, -5, 0, 5, 10]
    for x in (-7.5, -2.5, 2.5, 7.5):
        out.append(block(obj, renderer, "Lane Fence", (x, 0.45, 12), (0.12, 0.9, 18), "#7a5330", tag="wood"))
    for x, z in zip(lanes, (10, 25, 50, 75, 100)):
        scale = 1 + z / 50.0
        out.append(obj(f"Target {z} m", position=(x, 0, z), children=[
            block(obj, renderer, "Post", (0, 0.6 * scale, 0.05), (0.12, 1.2 * scale, 0.12), "#6b4a2a", tag="wood"),
            obj("Board", tag="wood", position=(0, 1.55 * scale, 0), components={
                "BoxCollider": {"size": [1.0 * scale, 1.0 * scale, 0.03]}},
                children=[obj("Face", rotation=(0, 180, 0), scale=(scale, scale, 1), components=renderer(
                    "meshes/weapons/parts/target_board"))]),
            block(obj, renderer, "Steel Plate", (1.2 * scale, 0.45 * scale, 0), (0.5 * scale, 0.5 * scale, 0.03),
                  "#4a4e52", tag="metal")]))
    # Every surface the resolver knows, close enough to see the marks.
    out += [
        block(obj, renderer, "Concrete Block", (-13, 0.9, 8), (2.5, 1.8, 1.2), "#a8a59c", tag="concrete"),
        block(obj, renderer, "Steel Sheet", (-10, 1.0, 14), (2.0, 2.0, 0.05), "#55595e", tag="metal"),
        block(obj, renderer, "Glass Pane", (-5, 1.2, 9), (1.6, 1.4, 0.03), "#b8d6e2", tag="glass"),
        block(obj, renderer, "Water Trough", (5, 0.3, 8), (3, 0.6, 1.2), "#3b6d8a", tag="water"),
        block(obj, renderer, "Sandbags", (13, 0.5, 10), (3, 1.0, 1.0), "#b3a176", tag="nodecal"),
        block(obj, renderer, "Plank Wall", (10, 1.0, 16), (2.5, 2.0, 0.1), "#8a5c34", tag="wood"),
        obj("Gel Dummy", tag="flesh", position=(-2, 0, 13), components={
            "CapsuleCollider": {"radius": 0.25, "height": 1.8, "center": [0, 0.95, 0]}},
            children=[obj("Visual", components=renderer("meshes/weapons/parts/gel_dummy"))]),
        obj("Gel Dummy", tag="flesh", position=(2.5, 0, 20), components={
            "CapsuleCollider": {"radius": 0.25, "height": 1.8, "center": [0, 0.95, 0]}},
            children=[obj("Visual", components=renderer("meshes/weapons/parts/gel_dummy"))]),
    ]
    # Crates and barrels down the lanes; a stack to blow apart.
    crates = [(-1.5, 5), (-9, 6), (-8.2, 6.1), (-8.6, 7.1), (-3, 11), (1, 16), (6.5, 13), (11, 6), (-11, 20), (8, 30)]
    for x, z in crates:
        out.append({"prefab": "weapons/crate", "position": [x, 0, z]})
    out.append({"prefab": "weapons/crate", "position": [-8.6, 0.9, 6.5]})
    barrels = [(-6, 7), (-1, 12), (3.5, 15), (7.2, 12.5), (-12, 16), (12, 22), (0, 30)]
    for x, z in barrels:
        out.append({"prefab": "weapons/explosive_barrel", "position": [x, 0, z]})
    # Pickups along the firing line: ammunition for every firearm, and the weapons themselves.
    ammo = [(0, 20), (1, 20), (2, 12), (3, 100), (4, 32), (5, 2)]
    for i, (weapon, rounds) in enumerate(ammo):
        out.append({"prefab": "weapons/ammo_pickup", "position": [-7.5 + 3 * i, 0, 3.2],
                    "components": {"TriggerClip": {"weaponNumber": weapon, "ammo": rounds, "player": "#player"}}})
    for i, weapon in enumerate((2, 5)):
        out.append({"prefab": "weapons/weapon_pickup", "position": [-12 + 24 * i, 0, 2.5],
                    "components": {"TriggerWeapon": {"weaponNumber": weapon, "player": "#player"}}})
    return out


def hud(obj):
    def rect(**kw):
        r = {"sizeDelta": kw.pop("size", [100, 40])}
        for k in ("anchorMin", "anchorMax", "pivot", "anchoredPosition"):
            if k in kw:
                r[k] = kw[k]
        return r

    def line(name, position, size):
        return obj(name, layer=5, components={"RectTransform": rect(anchoredPosition=position, size=size),
                                              "Image": {"color": "#f4ecd2d0", "raycastTarget": False}})

    corner = {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0]}
    return obj("HUD", layer=5, components={"Canvas": {"sortingOrder": 1}}, children=[
        obj("Crosshair", id="crosshair", layer=5, components={"RectTransform": rect(size=[60, 60])}, children=[
            line("Dot", [0, 0], [4, 4]), line("Up", [0, 17], [3, 14]), line("Down", [0, -17], [3, 14]),
            line("Left", [-17, 0], [14, 3]), line("Right", [17, 0], [14, 3])]),
        {"prefab": "hud/box", "name": "Ammo Box", "components": {"RectTransform": rect(
            size=[320, 120], anchoredPosition=[-36, 32], **corner)}, "children": [
            {"prefab": "hud/caption", "name": "Caption", "components": {
                "RectTransform": rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], anchoredPosition=[0, -26],
                                      size=[280, 30]), "Text": {"text": "AMMO"}}},
            {"prefab": "hud/label", "name": "Ammo", "id": "ammoText", "components": {
                "RectTransform": rect(anchorMin=[0.5, 0], anchorMax=[0.5, 0], anchoredPosition=[0, 42],
                                      size=[300, 64]), "Text": {"text": "", "fontSize": 50, "fontStyle": "Bold"}}}]},
        {"prefab": "hud/box", "name": "Grenade Box", "components": {"RectTransform": rect(
            size=[180, 120], anchoredPosition=[-372, 32], **corner)}, "children": [
            {"prefab": "hud/caption", "name": "Caption", "components": {
                "RectTransform": rect(anchorMin=[0.5, 1], anchorMax=[0.5, 1], anchoredPosition=[0, -26],
                                      size=[160, 30]), "Text": {"text": "GRENADES"}}},
            {"prefab": "hud/label", "name": "Grenades", "id": "grenadeText", "components": {
                "RectTransform": rect(anchorMin=[0.5, 0], anchorMax=[0.5, 0], anchoredPosition=[0, 42],
                                      size=[160, 64]), "Text": {"text": "", "fontSize": 50, "fontStyle": "Bold"}}}]},
        {"prefab": "hud/box", "name": "Help", "components": {"RectTransform": rect(
            size=[560, 150], anchorMin=[0, 1], anchorMax=[0, 1], pivot=[0, 1], anchoredPosition=[32, -32])},
         "children": [{"prefab": "hud/label", "name": "Keys", "components": {
             "RectTransform": rect(anchorMin=[0, 0], anchorMax=[1, 1], size=[-36, -24]),
             "Text": {"text": "FIRING RANGE\nWASD walk, Shift run, Ctrl crouch, Space jump\n"
                              "Left mouse fire, right mouse aim, R reload\n"
                              "V melee, G grenade, Q or wheel: next weapon, Esc frees the mouse",
                      "fontSize": 22, "alignment": "UpperLeft"}}}]},
    ])
